#pragma once

#include "game/flow/Gameflow.h"

namespace pz {

// The game's own flow: only the analytics start parameters differ.
class PawzollaGameflow final : public Gameflow {
public:
    // 0: level as "0000"; 1: the level mode; 2: attempts; else no value.
    std::optional<std::string> GetStartParameter(int index) const override;
    // The mode name of a level record, by precedence: coin rush, boss, hoops, table cloth.
    static std::string LevelMode(const class LevelSettings* level);
};

} // namespace pz
