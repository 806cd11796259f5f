#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/gameplay/PropLinks.h"

namespace pz {

class SinMovement;

// A box obstacle of the level's barrier list, swinging along its path (slot 0). It lives from
// its spawn to the next action-phase reset. Main thread.
class Barrier final : public Component, public IBarrier {
public:
    // Names the object "Barrier<id>", turns it and starts its path from the level's barriers[id];
    // the spawner has already set position and scale. An id outside the list is logged and the
    // barrier stands where it was spawned.
    void Set(int id) override;

    int Id() const { return m_Id; }

protected:
    void OnDestroy() override;

private:
    int m_Id = -1;
    Ref<SinMovement> m_Movement;
    Subscriptions m_Subscriptions;
};

} // namespace pz
