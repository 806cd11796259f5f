#include "game/gameplay/Agent.h"

namespace pz {

// Out of line so the vtable lives in one object file.
Agent::~Agent() = default;

} // namespace pz
