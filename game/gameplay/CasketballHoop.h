#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/gameplay/PropLinks.h"
#include "game/meta/AudioInstance.h"

namespace pz {

class SinMovement;
class StatsAccumulator;

// A hoop of a hoop level, placed from the level's casketballHoops list and swinging along its
// path (slot 0). A prop through its ring scores a net, once per prop and hoop, lights the next
// HUD slot and pays the net row; the net that reaches the level's CatsketBallTarget wins the
// level. The trigger volume inside the ring reports to this component (it sits on the hoop's
// body object). Main thread.
class CasketballHoop final : public Component, public IHoop {
public:
    // Editor values.
    std::vector<Ref<GameObject>> m_VFXs; // played in turn, one per net
    Ref<GameObject> m_DestroyVFX;        // played when the level is won
    AudioInstance m_SFX;

    // Index in the level's casketballHoops list; set by the spawner before the hoop starts.
    int Id = 0;
    void SetId(int id) override { Id = id; }

    // The props that already scored through this hoop.
    size_t ScoredCount() const { return m_ScoringObjects.size(); }
    int VFXIndex() const { return m_VFXIndex; }

    void OnTriggerEnter(Collider& other) override;

protected:
    void OnFirstStart() override; // subscriptions; starts the path from the level's record
    void OnDestroy() override;

private:
    void Score(StatsAccumulator& prop);
    void ResetNets();
    static void Restart(GameObject* effect);

    std::vector<Ref<StatsAccumulator>> m_ScoringObjects;
    int m_VFXIndex = 0;
    // Set once the attempt is decided: a late net must not end it a second time.
    bool m_Decided = false;
    Ref<SinMovement> m_Movement;
    Subscriptions m_Subscriptions;
};

} // namespace pz
