#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "game/data/ObjectiveData.h"

namespace pz {

// An editor asset for one objective: its definition as the editor saw it and its card icon. The
// game reads definitions from JSON; the database reads only the icons of these.
class Objective final : public Asset {
public:
    using Category = ObjectiveCategory;

    ObjectiveData Data;
    std::string ObjectiveIcon; // sprite name
};

} // namespace pz
