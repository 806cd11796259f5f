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

protected:
    // Every frame: becomes Instance and shows the player's Currency.
    void Update() override;
    void OnDestroy() override;
};

} // namespace pz
