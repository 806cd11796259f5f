#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;
class Text;

// The owner's clock in the HUD. During the action phase of a level with a timer, a small dial
// shows the time left (the session's TimeLeft, m:ss, rounded up) from the start, and the big 3, 2, 1 takes
// the owner's last three seconds. Nothing shows otherwise. Keep the component off both layouts,
// which it deactivates. Main thread.
class Clock final : public Component {
public:
    // Editor values.
    Ref<GameObject> m_ClockLayout; // the final countdown
    Ref<Text> m_TimeLabel;
    Ref<GameObject> m_TimerLayout; // the time left, all through the level
    Ref<Text> m_TimerLabel;

    bool IsCounting() const { return m_Enabled; }

    // Whole seconds, rounded up, as "m:ss"; negative times read 0:00.
    static std::string FormatTimeLeft(float seconds);

protected:
    void OnFirstStart() override; // subscribes the phase events and hides
    void OnDestroy() override;
    void Update() override; // while counting: the labels and their visibility

private:
    void Show(bool countdown, bool timer);

    bool m_Enabled = false;
    Subscriptions m_Subscriptions;
};

} // namespace pz
