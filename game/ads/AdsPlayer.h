#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class Button;
class GameObject;
class Routine;
class Text;

// Plays every interstitial and rewarded video of the game through the registered AdProvider
// (or, with none, a placeholder of its own with a countdown). While an ad plays the player's
// music and sounds options are off; they are restored before the caller hears the end.
//
// Every Play answers its callback exactly once, perhaps before Play returns: a provider that
// answers twice is heard once, one that never answers is cut off after m_AnswerTimeout real
// seconds (logged), and a Play while another ad is current is refused at once. The callback may
// run frames later: wrap a requester's handler with For() so a requester destroyed meanwhile
// hears nothing. One registered instance on a persistent object; main thread only.
class AdsPlayer final : public Component {
public:
    using Callback = std::function<void(bool)>;

    // The placeholder's settings and elements (used only when no provider is registered).
    struct NoAdsProviderData {
        float UnimplementedTimer = 30.0f; // seconds the placeholder runs
        float UnimplementedSkip = 5.0f;   // seconds before an interstitial placeholder can be closed
        Ref<Text> TimeDisplay;
        Ref<Button> SkipButton;
    };

    // Editor values.
    NoAdsProviderData NoProviderValues;
    Ref<GameObject> m_Overlay;       // full-screen overlay over the game while the player waits
    float m_AnswerTimeout = 90.0f;   // real seconds an accepted ad has to report its end
    float m_RewardedWaitTime = 3.0f; // real seconds of waiting for a rewarded ad to be ready

    // The registered player, or null.
    static AdsPlayer* Instance();

    // Plays one ad; `result` (optional) receives true when the caller may grant the reward.
    // Callers of interstitials ignore the flag and only go on. With ads disabled in the settings
    // it answers true at once; without a registered player, or while another ad is current, it
    // answers false at once.
    static void Play(bool rewarded, const std::string& label, Callback result = nullptr);

    // A callback for `requester` that calls handler(*requester, flag), or nothing when the
    // requester has been destroyed by the time the answer comes.
    template <typename T, typename F> static Callback For(T* requester, F handler) {
        return [ref = Ref<T>(requester), handler = std::move(handler)](bool flag) mutable {
            T* target = ref.Get();
            if constexpr (std::is_base_of_v<Component, T>)
                if (target && target->IsDestroying())
                    target = nullptr;
            if (target)
                handler(*target, flag);
        };
    }

    // The placeholder's close button: ends the placeholder ad (a rewarded one pays only after
    // its full timer). Does nothing when no placeholder shows.
    void OnCloseAd();

    // Whether the last ad that ended was eligible for its reward.
    static bool EligibleForReward() { return s_EligibleForReward; }
    // Set by the skip button before its ad; read and cleared by the reward meter.
    static inline bool ResumeGameAfterAdRewardProgressClaim = false;

    // What pushes the next interstitial back (the interstitial timer stands above this layer
    // and registers itself; null: nothing).
    static void SetInterstitialDelayRefresh(void (*refresh)()) { s_RefreshInterstitialDelay = refresh; }

    // True from Play until the current ad has answered.
    bool IsPlaying() const { return m_Current != nullptr; }
    // Seconds the placeholder has been showing.
    float PlaceholderTime() const;

protected:
    void OnCreate() override;  // registers (a second player destroys itself), hides the overlay
    void OnDestroy() override; // releases the slot when it holds it

private:
    struct Request;

    void Show(const std::shared_ptr<Request>& request);
    bool ShowRewardedAd(const std::shared_ptr<Request>& request);
    void AwaitAnswer(const std::shared_ptr<Request>& request);
    Callback MakeDone(const std::shared_ptr<Request>& request);
    void SetOverlay(bool active, bool placeholder);
    void UpdatePlaceholder(Request& request);
    static void Answer(Ref<AdsPlayer> self, std::shared_ptr<Request> request, bool watched,
                       const char* reason);

    static Routine WaitForRewardedAd(Ref<AdsPlayer> self, std::shared_ptr<Request> request);
    static Routine RunPlaceholder(Ref<AdsPlayer> self, std::shared_ptr<Request> request);
    static Routine Timeout(Ref<AdsPlayer> self, std::shared_ptr<Request> request, float seconds);

    std::shared_ptr<Request> m_Current;
    uint64_t m_NextRequest = 1;

    static inline bool s_EligibleForReward = false;
    static inline void (*s_RefreshInterstitialDelay)() = nullptr;
};

} // namespace pz
