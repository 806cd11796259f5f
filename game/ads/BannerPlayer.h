#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;

// Shows and hides the banner by its rules: with BannerAlwaysVisible (the default) it shows at
// the first action-phase reset (or first-time experience) and stays; without, it shows at every
// reset and hides when play begins. The moments come from the flow and the table, which stand
// above this layer and are bound once with BindEvents. One registered instance; main thread.
class BannerPlayer final : public Component {
public:
    // Editor values.
    Ref<GameObject> m_PlaceHolderBanner; // hidden as soon as the banner's visibility is first set
    bool m_PlayBetweenRounds = true;     // show the banner at every action-phase reset

    static BannerPlayer* Instance();
    // Show or hide the banner; nothing without a registered banner player.
    static void Play();
    static void Hide();
    // The flow's action-phase reset and first-time experience, and the table's activation.
    // Players started before the binding do not hear them.
    static void BindEvents(Event<>* actionPhaseReset, Event<>* firstTimeUserExperience,
                           Event<>* activateGame);

    void OnActionPhaseReset();
    void OnFTUE();
    void OnActivateGame(); // the player's first input in a level
    bool DisplayedOnce() const { return m_DisplayedOnce; }
    bool Visible() const { return m_Visible; }

protected:
    void OnFirstStart() override; // registers and subscribes; removed when ads are disabled
    void OnDestroy() override;    // hides the banner, releases the slot when it holds it

private:
    void SetVisibility(bool visible);

    bool m_DisplayedOnce = false;
    bool m_Visible = false;
    Subscriptions m_Subscriptions;

    static inline Event<>* s_ActionPhaseReset = nullptr;
    static inline Event<>* s_FirstTimeUserExperience = nullptr;
    static inline Event<>* s_ActivateGame = nullptr;
};

} // namespace pz
