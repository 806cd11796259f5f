#pragma once

#include "engine/core/Component.h"

namespace pz {

// Base of the UI controls a pointer can operate. A control is interactable when its own flag is
// set and every canvas group above it allows interaction; a non-interactable control still
// stops pointer rays (through its graphics) but ignores taps.
class Selectable : public Component {
public:
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool value) { m_Interactable = value; }
    // Own flag, active and enabled, not being destroyed (nor under an object being destroyed),
    // and every canvas group above allows interaction.
    bool IsInteractable() const;

    // Acts as a completed tap on the control; false (and nothing happens) when the control is
    // not interactable or does not react to taps.
    virtual bool Click();

protected:
    Selectable() = default;
    // The tap itself, called only when interactable.
    virtual bool OnTap() { return false; }

private:
    bool m_Interactable = true;
};

} // namespace pz
