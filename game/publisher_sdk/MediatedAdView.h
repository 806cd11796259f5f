#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class Button;
class GameObject;
class Text;

namespace Quorvane {

// Draws the mediation service's house inventory, as a mediation library draws its own ads: the
// full-screen ad (a card for one of our own games, a countdown and a close button) and the banner
// strip. It brings the inventory up when created and moves the ad on by real time while one is
// under way; it takes part in the frame only then.
class MediatedAdView final : public Component {
public:
    // Editor values.
    Ref<GameObject> m_Overlay;                // the full-screen ad, hidden between ads
    std::vector<Ref<GameObject>> m_Creatives; // one card per advertised game, shown in turn
    Ref<Text> m_Countdown;
    Ref<Button> m_CloseButton;
    Ref<GameObject> m_Banner; // the banner strip

    // The close button.
    void Close();

protected:
    void OnCreate() override;
    void OnFirstStart() override;
    void Update() override;

private:
    void Begin();
    void Refresh();
    Subscriptions m_Subscriptions;
};

} // namespace Quorvane
} // namespace pz
