#pragma once

#include <string>

#include "engine/core/Component.h"

namespace pz {

// Lets a designer attach a design event to a UI control: bind Trigger() to the control.
class GameAnalyticsEventTrigger : public Component {
public:
    enum class Param { None = 0, CurrentLevel = 1, CustomInt = 2, CustomFloat = 3 };

    Param Parameter = Param::None;
    std::string Event;
    float CustomValue = 0.0f;

    // Sends Event, with the current level ("0003"), the value rounded ("3") or the value as
    // written ("2.6") appended after a colon, as Parameter says.
    virtual void Trigger();

protected:
    // The same four cases for another event name (subclasses send their alternative names).
    void Send(const std::string& eventName) const;
};

} // namespace pz
