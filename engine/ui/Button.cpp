/*
 * Forwards each tap to the OnClick listeners, then returns true.
 */
#include "engine/ui/Button.h"

namespace pz {

bool Button::OnTap() {
    OnClick.Invoke();
    return true;
}

} // namespace pz
