/*
 * Turns three game events into banner visibility, which SetVisibility records and passes to the ad
 * provider. OnFirstStart claims the static slot, then subscribes to the events that BindEvents
 * stored, so binding has to come first. The static Play and Hide bypass the event rules and set
 * the visibility directly.
 */
#include "game/ads/BannerPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdProvider.h"
#include "game/data/GameSettings.h"

namespace pz {

namespace {
Ref<BannerPlayer> s_Instance;

// Missing settings count as always visible.
bool AlwaysVisible() {
    const GameSettings* settings = GameSettings::Instance();
    return !settings || settings->Ads.BannerAlwaysVisible;
}
} // namespace

BannerPlayer* BannerPlayer::Instance() {
    BannerPlayer* player = s_Instance.Get();
    return player && !player->IsDestroying() ? player : nullptr;
}

void BannerPlayer::BindEvents(Event<>* actionPhaseReset, Event<>* firstTimeUserExperience,
                              Event<>* activateGame) {
    s_ActionPhaseReset = actionPhaseReset;
    s_FirstTimeUserExperience = firstTimeUserExperience;
    s_ActivateGame = activateGame;
}

void BannerPlayer::OnFirstStart() {
    if (BannerPlayer* other = Instance(); other && other != this) {
        Log::Error("BannerPlayer instance already exists. The one from the scene " +
                   GetGameObject().GetScene().Name() + " shouldn't exist.");
        Destroy(&GetGameObject());
        return;
    }
    s_Instance = Ref<BannerPlayer>(this);
    const GameSettings* settings = GameSettings::Instance();
    if (settings && !settings->Ads.Enabled) {
        Destroy(&GetGameObject());
        return;
    }
    // The handlers hold a Ref instead of this, so an event raised after the player is destroyed
    // finds null and does nothing.
    const Ref<BannerPlayer> self(this);
    if (s_ActivateGame)
        m_Subscriptions += s_ActivateGame->Subscribe([self] {
            if (BannerPlayer* p = self.Get())
                p->OnActivateGame();
        });
    if (s_FirstTimeUserExperience)
        m_Subscriptions += s_FirstTimeUserExperience->Subscribe([self] {
            if (BannerPlayer* p = self.Get())
                p->OnFTUE();
        });
    if (m_PlayBetweenRounds && s_ActionPhaseReset)
        m_Subscriptions += s_ActionPhaseReset->Subscribe([self] {
            if (BannerPlayer* p = self.Get())
                p->OnActionPhaseReset();
        });
}

void BannerPlayer::OnDestroy() {
    // A rejected duplicate stops here; otherwise it would hide the banner the registered player is
    // showing.
    if (s_Instance.Get() != this)
        return;
    SetVisibility(false);
    s_Instance.Reset();
}

void BannerPlayer::Play() {
    if (BannerPlayer* player = Instance())
        player->SetVisibility(true);
}

void BannerPlayer::Hide() {
    if (BannerPlayer* player = Instance())
        player->SetVisibility(false);
}

// Counts as the first display, so with an always-visible banner the next action-phase reset does
// nothing.
void BannerPlayer::OnFTUE() {
    if (AlwaysVisible())
        OnActionPhaseReset();
}

void BannerPlayer::OnActionPhaseReset() {
    // With an always-visible banner only the first call shows it, so a later reset does not undo a
    // Hide(). Otherwise each reset shows it again after OnActivateGame has hidden it.
    if (AlwaysVisible() && m_DisplayedOnce)
        return;
    m_DisplayedOnce = true;
    SetVisibility(true);
}

void BannerPlayer::OnActivateGame() {
    if (!AlwaysVisible())
        SetVisibility(false);
}

void BannerPlayer::SetVisibility(bool visible) {
    // Recorded even when no provider is registered, so Visible() reports the requested state, not
    // what is on screen.
    m_Visible = visible;
    if (GameObject* placeholder = m_PlaceHolderBanner.Get())
        placeholder->SetActive(false);
    if (AdProvider* provider = AdProvider::Instance())
        provider->SetBannerVisibility(visible);
}

} // namespace pz
