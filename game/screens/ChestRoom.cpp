#include "game/screens/ChestRoom.h"

namespace pz {

// Placeholder until the chest room is built.
bool ChestRoom::ProceedToChestRoom() {
    return false;
}

} // namespace pz
