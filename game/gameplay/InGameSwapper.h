#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;

// Shows one set of scene objects while a level is in play and another in the front end,
// decided when it is created.
class InGameSwapper final : public Component {
public:
    std::vector<Ref<GameObject>> m_FromGame;
    std::vector<Ref<GameObject>> m_FromFrontEnd;

protected:
    void OnCreate() override;
};

} // namespace pz
