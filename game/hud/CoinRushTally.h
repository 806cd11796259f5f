#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;
class Text;
class Transform;

// The coins picked up on a coin rush (the session's CollectedCoins), shown in the star row's place from the
// level's set-up. Only a tally: the coins are the level's score and are paid by the result
// screen, so the coin counter does not move until then. Hidden on every other level. The count
// the attempt ended with stays while the result card is up. Keep the component off m_Layout,
// which it deactivates. Main thread.
class CoinRushTally final : public Component {
public:
    // Editor values.
    Ref<GameObject> m_Layout;
    Ref<Text> m_CountLabel;
    Ref<Transform> m_Icon; // where the coins picked up fly to

    bool Shown() const;
    // The shown tally's icon, where a coin picked up flies; null when no tally shows.
    static Transform* FlightTarget();

protected:
    void OnFirstStart() override; // subscribes reset, success and failure, hides
    void OnDestroy() override;
    void Update() override; // refreshes the count until the attempt ends

private:
    void Show(bool visible);
    void Refresh();

    bool m_Frozen = false;
    Subscriptions m_Subscriptions;
};

} // namespace pz
