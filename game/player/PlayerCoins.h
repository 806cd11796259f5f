#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class Text;

// The coin counter label; also where flying coins head to.
class PlayerCoins final : public Component {
public:
    Ref<Text> CoinLabel;

    // The counter that ran its frame last; null when none exists.
    static PlayerCoins* Instance();

    // What the counter shows: the player's coins less those still rolling towards it. Only the
    // label waits for them; the record (and so the save) holds them from the moment of credit.
    static int Shown();
    // Coins a roll has credited but not yet landed on the counter (`coins` negative: landed).
    static void HoldBack(int coins);

protected:
    // Every frame: becomes Instance and shows Shown().
    void Update() override;
    void OnDestroy() override;
};

} // namespace pz
