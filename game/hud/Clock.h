#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;
class Text;

// The final countdown of the HUD: during an action phase it shows 3, 2, 1 over the owner's last
// three seconds ("TimeLeft"), and nothing otherwise. Keep it off m_ClockLayout, which it
// deactivates. Main thread.
class Clock final : public Component {
public:
    // Editor values.
    Ref<GameObject> m_ClockLayout;
    Ref<Text> m_TimeLabel;

    bool IsCounting() const { return m_Enabled; }

protected:
    void OnFirstStart() override; // subscribes the phase events and hides
    void OnDestroy() override;
    void Update() override; // while counting: the label and its visibility

private:
    void Show(bool visible);

    bool m_Enabled = false;
    Subscriptions m_Subscriptions;
};

} // namespace pz
