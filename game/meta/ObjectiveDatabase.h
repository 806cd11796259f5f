#pragma once

#include "game/runtime/Bootstrap.h"

namespace pz {

// The ObjectiveDatabase settings asset; the boot sequence loads it by name and calls Init(). Its records
// and behaviour arrive with their feature; until then no content registers it.
class ObjectiveDatabase : public pz::Asset {
public:
    virtual void Init() {}
};

} // namespace pz
