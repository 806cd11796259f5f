#pragma once

#include "engine/core/Component.h"

namespace pz {

// The room of chests the player opens with three keys.
class ChestRoom final : public Component {
public:
    // With keys enabled and three or more keys in hand: spends them, empties the key panel and
    // replaces every screen with the chest room; true when it did.
    static bool ProceedToChestRoom();
};

} // namespace pz
