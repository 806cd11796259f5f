#pragma once

#include "engine/core/Object.h"

namespace pz {

// A settings asset: a plain record whose values an editor would have set; content/ creates them.
// Loaded by path through Resources, one instance per engine.
class Asset : public Object {
public:
    ~Asset() override = default;
};

} // namespace pz
