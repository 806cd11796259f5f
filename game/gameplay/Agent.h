#pragma once

#include "engine/core/Component.h"

namespace pz {

// Base of the agents on the table (the cat); no behaviour of its own.
class Agent : public Component {
public:
    ~Agent() override;

protected:
    Agent() = default;
};

} // namespace pz
