/*
 * Flips and stores an on/off state; taps and both setters go through Set, which updates the
 * graphic before notifying listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace pz {

void Toggle::Set(bool on, bool notify) {
    const bool changed = on != m_IsOn;
    m_IsOn = on;
    UpdateGraphic();
    if (changed && notify)
        OnValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

// The new graphic takes on the current state at once.
void Toggle::SetGraphic(Graphic* graphic) {
    m_Graphic = graphic;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = m_Graphic.Get())
        g->SetEnabled(m_IsOn);
}

bool Toggle::OnTap() {
    SetIsOn(!m_IsOn);
    return true;
}

} // namespace pz
