#pragma once

#include "engine/core/Component.h"

namespace pz {

// Marks the front end's button that opens the customization menu; the button's FlowChange does
// the opening. No behaviour of its own.
class CustomizeButton final : public Component {};

} // namespace pz
