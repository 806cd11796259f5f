#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/hud/Meter.h"

namespace pz {

class Image;
class Text;

// The bar at the top of the HUD: the boss's hit points on boss levels (filling right to left,
// with the cat's head and the boss caption), the props broken out of the target on table-cloth
// levels (left to right, "{0}/{1} DESTROYED"). Hidden on every other level. Main thread.
class BossMeter final : public ui::Meter {
public:
    // Editor values.
    Ref<Image> m_CatHead;
    Ref<Text> m_BossLevelLabel;
    Ref<Text> m_TableclothLabel;

    // The meter of the loaded HUD, or null.
    static BossMeter* Instance() { return s_Instance; }

    // Shows the session's count of broken props against the level's TableClothTarget.
    void UpdateTableclothLabel();

protected:
    void OnCreate() override;     // becomes Instance
    void OnFirstStart() override; // subscribes the reset and hides the meter
    void OnDestroy() override;    // releases Instance when it holds it

private:
    void ShowTableclothCount(int broken);
    void OnActionPhaseReset();

    static inline BossMeter* s_Instance = nullptr;
    Subscriptions m_Subscriptions;
};

} // namespace pz
