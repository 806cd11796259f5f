#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class CoinRoller;
class GameObject;
class Image;
class Text;

// What one chest of the chest room holds, shown where the chest stood once it opens: a coin
// amount or a customization item's icon. Main thread.
class PrizeUI final : public Component {
public:
    // Editor values.
    Ref<GameObject> m_CoinPrize;          // shown for a coin prize
    Ref<GameObject> m_CustomizationPrize; // shown for an item
    Ref<Image> m_CustomizationIcon;
    Ref<Text> m_CoinAmount;
    Ref<CoinRoller> m_CoinRoller; // rolls this prize's coins into the counter

    // A coin prize: the amount label, the coin object shown, the item object hidden.
    void SetCoinReward(int amount);
    // An item prize (no coins): the coin object hidden, the item object shown with `icon`.
    void SetCustomizationReward(const std::string& icon);
    // Coins this prize pays; 0 for an item.
    int GetCoinTotal() const { return m_CoinTotal; }

private:
    int m_CoinTotal = 0;
};

} // namespace pz
