#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;

// Shows or hides a highlight object, touching it only when the state changes.
class Highlight final : public Component {
public:
    Ref<GameObject> m_HighlightInstance; // editor

    // Stores the state and sets the highlight's active flag to it; the same state does nothing.
    void Activate(bool active);
    bool Active() const { return m_Active; }

private:
    bool m_Active = false;
};

} // namespace pz
