/*
 * Carries an ad request from Play to Answer, where it closes whatever ends it: the provider's
 * callback, a refusal, a timeout, a failed wait for a rewarded ad or the placeholder's close
 * button. Play puts the request in m_Current, which blocks further ads, and Show mutes the sound
 * and picks the provider or the placeholder. Routines handle the parts that span frames. These
 * paths share the request's answered flag, so the first answer wins; Answer then frees the slot,
 * restores the options and calls back.
 */
#include "game/ads/AdsPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdProvider.h"
#include "game/data/GameSettings.h"
#include "game/player/PlayerData.h"

namespace pz {

// One ad from Play to its answer. Shared by the player and every callback handed to the
// provider, so a late or second answer finds the request (and the options to restore) even
// when the player is gone.
struct AdsPlayer::Request {
    uint64_t id = 0;
    bool rewarded = false;
    std::string label;
    Callback callback;
    // Set by the first Answer; the routines check it to stop, and later answers are only logged.
    bool answered = false;
    // True while the two saved options below still have to be put back; stays false when there was
    // no PlayerData to mute.
    bool modifiedSettings = false;
    bool music = true;
    bool sounds = true;
    bool placeholder = false;
    float timer = 0.0f;     // seconds the placeholder has shown
    float fullTimer = 0.0f; // placeholder seconds that earn a reward
    float skipAfter = 0.0f; // placeholder seconds before an interstitial can be closed
};

namespace {
Ref<AdsPlayer> s_Instance;

void WriteAds(const char* action, const std::string& label, bool rewarded,
              nlohmann::ordered_json extra = {}) {
    nlohmann::ordered_json line = {
        {"source", "player"}, {"action", action}, {"label", label}, {"rewarded", rewarded}};
    // An omitted extra is a null value, not an object, so only the four base fields are written.
    if (extra.is_object())
        for (auto& [key, value] : extra.items())
            line[key] = value;
    EventLog::Write("ads", std::move(line));
}
} // namespace

AdsPlayer* AdsPlayer::Instance() {
    AdsPlayer* player = s_Instance.Get();
    return player && !player->IsDestroying() ? player : nullptr;
}

void AdsPlayer::OnCreate() {
    if (AdsPlayer* other = Instance(); other && other != this) {
        Log::Error("AdsPlayer instance already exists. The one from the scene " +
                   GetGameObject().GetScene().Name() + " shouldn't exist.");
        Destroy(&GetGameObject());
        return;
    }
    s_Instance = Ref<AdsPlayer>(this);
    SetOverlay(false, false);
}

void AdsPlayer::OnDestroy() {
    if (s_Instance.Get() == this)
        s_Instance.Reset();
}

float AdsPlayer::PlaceholderTime() const {
    return m_Current && m_Current->placeholder ? m_Current->timer : 0.0f;
}

// Settles the cases that need no ad first. Disabled ads are tested before the player lookup, so
// they answer true even with no player registered; missing settings count as enabled. These early
// answers bypass Answer, so they leave the current ad, the sound options and EligibleForReward()
// untouched.
void AdsPlayer::Play(bool rewarded, const std::string& label, Callback result) {
    WriteAds("play", label, rewarded);
    const GameSettings* settings = GameSettings::Instance();
    if (settings && !settings->Ads.Enabled) {
        WriteAds("answer", label, rewarded, {{"eligible", true}, {"reason", "disabled"}});
        if (result)
            result(true);
        return;
    }
    AdsPlayer* player = Instance();
    if (!player || player->m_Current) {
        if (!player)
            Log::Error("AdsPlayer: no ad player is registered; \"" + label + "\" is not shown.");
        else
            Log::Warning("AdsPlayer: \"" + player->m_Current->label + "\" is still playing; \"" + label +
                         "\" is not shown.");
        WriteAds("answer", label, rewarded, {{"eligible", false}, {"reason", player ? "busy" : "noplayer"}});
        if (result)
            result(false);
        return;
    }
    auto request = std::make_shared<Request>();
    request->id = player->m_NextRequest++;
    request->rewarded = rewarded;
    request->label = label;
    request->callback = std::move(result);
    // Copied into the request, so changing the values during an ad does not alter its timing and
    // Answer can judge the timer without the player.
    request->fullTimer = player->NoProviderValues.UnimplementedTimer;
    request->skipAfter = player->NoProviderValues.UnimplementedSkip;
    // Must precede Show: a provider may answer inside it, and Answer has to find the request here
    // to clear it. Set afterwards, a finished request would block later ads as busy.
    player->m_Current = request;
    player->Show(request);
}

void AdsPlayer::Show(const std::shared_ptr<Request>& request) {
    // Muted before the provider is asked: one that answers at once still finds what to restore.
    if (PlayerData* record = PlayerData::Instance()) {
        request->modifiedSettings = true;
        // Read before muting, so a player who already had sounds or music off gets them back off.
        request->sounds = record->GetOption(PlayerData::Option::Sounds);
        request->music = record->GetOption(PlayerData::Option::Music);
        record->SetOption(PlayerData::Option::Sounds, false);
        record->SetOption(PlayerData::Option::Music, false);
    }
    AdProvider* provider = AdProvider::Instance();
    if (!provider) {
        // Lets OnCloseAd end this request and makes Answer judge a rewarded one by its timer. No
        // timeout is started here, so the placeholder stays until it is closed.
        request->placeholder = true;
        SetOverlay(true, true);
        StartRoutine(RunPlaceholder(Ref<AdsPlayer>(this), request));
        return;
    }
    if (!request->rewarded) {
        if (!provider->ShowInterstitialAd(request->label, MakeDone(request)))
            Answer(Ref<AdsPlayer>(this), request, false, "refused");
        else
            AwaitAnswer(request);
    } else if (!provider->IsRewardedAdAvailable()) {
        StartRoutine(WaitForRewardedAd(Ref<AdsPlayer>(this), request));
    } else {
        ShowRewardedAd(request);
    }
}

// Reached straight from Show or later from WaitForRewardedAd. The result tells only whether the
// provider accepted the ad; the outcome goes through Answer.
bool AdsPlayer::ShowRewardedAd(const std::shared_ptr<Request>& request) {
    AdProvider* provider = AdProvider::Instance();
    if (!provider || !provider->ShowRewardedAd(request->label, MakeDone(request))) {
        // A provider may call back and still return false. Its answer then stands, no error is
        // logged, and the Answer below is ignored as a repeat.
        if (!request->answered)
            Log::Error("Ad didn't play for some reason.");
        Answer(Ref<AdsPlayer>(this), request, false, "refused");
        return false;
    }
    AwaitAnswer(request);
    return true;
}

// An ad answered during the provider's show call needs no timeout.
void AdsPlayer::AwaitAnswer(const std::shared_ptr<Request>& request) {
    if (!request->answered)
        StartRoutine(Timeout(Ref<AdsPlayer>(this), request, m_AnswerTimeout));
}

// The callback shares ownership of the request but refers to the player through a Ref, so it can
// still close the request after the player is destroyed.
AdsPlayer::Callback AdsPlayer::MakeDone(const std::shared_ptr<Request>& request) {
    return
        [self = Ref<AdsPlayer>(this), request](bool watched) { Answer(self, request, watched, "provider"); };
}

// Hides the skip button in both modes; UpdatePlaceholder brings it back when the placeholder may
// be closed.
void AdsPlayer::SetOverlay(bool active, bool placeholder) {
    if (GameObject* overlay = m_Overlay.Get())
        overlay->SetActive(active);
    if (Text* display = NoProviderValues.TimeDisplay.Get())
        display->GetGameObject().SetActive(placeholder);
    if (Button* skip = NoProviderValues.SkipButton.Get())
        skip->GetGameObject().SetActive(false);
}

// A rewarded placeholder can be closed from the start, at the cost of its reward; an interstitial
// one only after skipAfter seconds.
void AdsPlayer::UpdatePlaceholder(Request& request) {
    if (Button* skip = NoProviderValues.SkipButton.Get())
        skip->GetGameObject().SetActive(request.rewarded || request.timer >= request.skipAfter);
    if (Text* display = NoProviderValues.TimeDisplay.Get()) {
        // Adding 0.99 before truncating rounds the countdown up: with 17.7 of 30 seconds gone,
        // 12.3 remain, and 13.29 shows as 13s.
        const float remaining = std::max(0.0f, request.fullTimer - request.timer);
        display->SetText(remaining <= 0.0f ? std::string("Done")
                                           : "Watching Ad... (" +
                                                 std::to_string(static_cast<int>(remaining + 0.99f)) + "s)");
    }
}

// Closing at 12 of 30 seconds passes false, at 30 or later true. Answer takes the request by
// value, so it stays alive while Answer clears m_Current.
void AdsPlayer::OnCloseAd() {
    if (m_Current && m_Current->placeholder)
        Answer(Ref<AdsPlayer>(this), m_Current, m_Current->timer >= m_Current->fullTimer, "closed");
}

void AdsPlayer::Answer(Ref<AdsPlayer> self, std::shared_ptr<Request> request, bool watched,
                       const char* reason) {
    if (request->answered) {
        Log::Warning("AdsPlayer: \"" + request->label + "\" was answered again (" + reason + "); ignored.");
        WriteAds("ignored", request->label, request->rewarded, {{"watched", watched}, {"reason", reason}});
        return;
    }
    // Set before the hook and the callback run, so an answer arriving from inside either is
    // ignored.
    request->answered = true;
    // A rewarded placeholder pays only for its full timer, whatever closed it.
    const bool eligible =
        request->placeholder && request->rewarded ? request->timer >= request->fullTimer : watched;
    s_EligibleForReward = eligible;
    // An interstitial calls the hook however it ended, even refused or timed out; a rewarded ad
    // only when it earned its reward.
    if ((!request->rewarded || eligible) && s_RefreshInterstitialDelay)
        s_RefreshInterstitialDelay();

    if (AdsPlayer* player = self.Get()) {
        if (player->m_Current == request)
            player->m_Current.reset();
        player->SetOverlay(false, false);
    } else {
        Log::Warning(
            "Null AdsPlayer. This should not happen anymore. Is this from an old version? Application "
            "version is " +
            Application::Version());
    }
    // Restored even without the player: the options are the player's, not the overlay's.
    if (request->modifiedSettings) {
        // The restore comes before the callback: a Play made from there would otherwise save the
        // muted options as the player's own.
        request->modifiedSettings = false;
        if (PlayerData* record = PlayerData::Instance()) {
            record->SetOption(PlayerData::Option::Sounds, request->sounds);
            record->SetOption(PlayerData::Option::Music, request->music);
        }
    }
    WriteAds("answer", request->label, request->rewarded, {{"eligible", eligible}, {"reason", reason}});
    // Runs last, with m_Current already cleared, so the callback may start the next ad at once.
    if (Callback callback = std::move(request->callback))
        callback(eligible);
}

// Polls once per frame until the provider has a rewarded ad or the time runs out. The by-value
// parameters live in the coroutine's frame and so outlast the caller.
Routine AdsPlayer::WaitForRewardedAd(Ref<AdsPlayer> self, std::shared_ptr<Request> request) {
    AdsPlayer* player = self.Get();
    const float maxTime = player ? player->m_RewardedWaitTime : 3.0f;
    if (player)
        player->SetOverlay(true, false);
    float elapsed = 0.0f;
    while (elapsed < maxTime) {
        // Unscaled time keeps the wait running while the game is paused. At 0.5 seconds per frame,
        // a limit of 3 allows six checks before giving up.
        elapsed += Time::UnscaledDeltaTime();
        AdProvider* provider = AdProvider::Instance();
        if (provider && provider->IsRewardedAdAvailable()) {
            if ((player = self.Get())) {
                player->SetOverlay(false, false);
                player->ShowRewardedAd(request);
            }
            co_return;
        }
        co_await WaitForFrame();
        if (request->answered)
            co_return;
    }
    Log::Error("Unable to fetch new add in " + std::to_string(static_cast<int>(std::lround(maxTime))) +
               " seconds.");
    Answer(self, request, false, "notready");
}

// Only advances the timer and the display. Reaching the full time does not end the ad; the loop
// stops once the request is answered.
Routine AdsPlayer::RunPlaceholder(Ref<AdsPlayer> self, std::shared_ptr<Request> request) {
    while (!request->answered) {
        if (AdsPlayer* player = self.Get())
            player->UpdatePlaceholder(*request);
        co_await WaitForFrame();
        request->timer += Time::UnscaledDeltaTime();
    }
}

// Started for each accepted ad not yet answered. If the provider reports after the limit, Answer
// logs that as ignored, so the caller hears only the timeout.
Routine AdsPlayer::Timeout(Ref<AdsPlayer> self, std::shared_ptr<Request> request, float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    if (request->answered)
        co_return;
    Log::Error("AdsPlayer: the ad provider did not answer \"" + request->label + "\" within " +
               std::to_string(static_cast<int>(seconds)) + " seconds; it counts as not shown.");
    Answer(self, request, false, "timeout");
}

} // namespace pz
