#pragma once

#include "engine/core/Component.h"

namespace pz::DebugConsole {

// Marks the root object of the development console; it has no behaviour of its own.
class Console final : public Component {};

} // namespace pz::DebugConsole
