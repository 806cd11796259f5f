#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class Animator;

// The skip-level button, paid for with a rewarded video ("SkipLevel"): on the in-level HUD from
// the second attempt at a level while it is live, or on a screen outside play. When the video
// paid and the reward meter has ended (or declined) for "SkipLevel", the level counts as won.
// Lives with the HUD because it ends the level with its coin total. Main thread.
class AdSkip final : public Component {
public:
    // Editor values.
    bool m_InGame = true;               // the in-level HUD's button
    bool m_DisableUntilAdReady = false; // hidden while the provider has no rewarded ad ready

    // Raised when an in-level skip is granted (the key pickup and the moving props listen).
    static Event<> OnTrigger;

    // Bound to the button.
    void OnPressed();
    // Whether the button is shown ("In") or hidden ("Out").
    bool Active() const { return m_Active; }
    bool ShouldDisplay() const;

protected:
    void OnFirstStart() override; // subscriptions; hidden at first
    void Update() override;       // hides an in-level button that should no longer show

private:
    void RefreshVisibility();
    void OnMeterDone(const std::string& id);

    Ref<Animator> m_Animator;
    bool m_Active = false;
    Subscriptions m_Subscriptions;
};

} // namespace pz
