/*
 * Shows the lost level's name and the reason for the loss, then moves the flow to StartNextLevel
 * once the continue button is pressed. OnFirstStart fills both labels and may start the cross
 * promotion, Update tells the promotion whether this screen's scene is the current one, and
 * OnContinue stops it before leaving. The flow change is set either directly or from the
 * interstitial's callback, depending on the ad settings.
 */
#include "game/screens/ResultFail.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/ThumbnailCrossPromo.h"
#include "game/data/GameSettings.h"
#include "game/data/LevelSettings.h"
#include "game/flow/FlowChange.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/player/PlaySession.h"

namespace pz {

void ResultFail::OnFirstStart() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (Text* label = m_LevelLabel.Get())
        label->SetText(level ? level->displayString : "");
    // Result serves as an index without its sign, so -1 and 1 both pick m_FailMessages[1].
    const size_t reason = static_cast<size_t>(std::abs(PlaySession::Current().Result));
    if (Text* label = m_FailLabel.Get()) {
        if (reason < m_FailMessages.size()) {
            label->SetText(m_FailMessages[reason]);
        } else {
            Log::Warning("ResultFail: no fail message for result " +
                         std::to_string(PlaySession::Current().Result) + ".");
            label->SetText("");
        }
    }
    if (ThumbnailCrossPromo* promo = m_ThumbNailCrossPromo.Get())
        m_PlayingCrossPromo = promo->PlayIfAvailable();
}

void ResultFail::Update() {
    if (!m_PlayingCrossPromo)
        return;
    if (ThumbnailCrossPromo* promo = m_ThumbNailCrossPromo.Get())
        promo->FollowScreen(Gameflow::CurrentScene() == GetGameObject().GetScene());
}

void ResultFail::OnContinue() {
    if (m_Continued)
        return;
    m_Continued = true;
    if (m_PlayingCrossPromo) {
        if (ThumbnailCrossPromo* promo = m_ThumbNailCrossPromo.Get(); promo && promo->IsPlaying())
            promo->Stop();
        m_PlayingCrossPromo = false;
    }
    const GameSettings* settings = GameSettings::Instance();
    if (settings && settings->Ads.Timing == GameSettings::AdsSettings::InterstitialTiming::AfterRewards &&
        GameInstance::ShouldShowInterstitial()) {
        // The callback ignores its bool, so the level starts whatever the ad's outcome. The return
        // after it keeps the direct change below from running ahead of the ad.
        AdsPlayer::Play(false, "InterstitialFailedLevel", AdsPlayer::For(this, [](ResultFail&, bool) {
                            FlowChange::Set(FlowChange::Change::StartNextLevel);
                        }));
        return;
    }
    FlowChange::Set(FlowChange::Change::StartNextLevel, "");
}

} // namespace pz
