#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace pz {

// A control that calls its listeners when tapped (pressed and released over it).
class Button final : public Selectable {
public:
    // Raised on every tap while interactable.
    UIEvent<> OnClick;

protected:
    bool OnTap() override;
};

} // namespace pz
