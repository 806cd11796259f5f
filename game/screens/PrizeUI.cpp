/*
 * Switches a prize between its coin look and its item look, and keeps the coin total in step with
 * the look chosen.
 */
#include "game/screens/PrizeUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pz {

void PrizeUI::SetCoinReward(int amount) {
    if (Text* label = m_CoinAmount.Get())
        label->SetText(std::to_string(amount));
    if (GameObject* coin = m_CoinPrize.Get())
        coin->SetActive(true);
    if (GameObject* item = m_CustomizationPrize.Get())
        item->SetActive(false);
    m_CoinTotal = amount;
}

void PrizeUI::SetCustomizationReward(const std::string& icon) {
    if (GameObject* coin = m_CoinPrize.Get())
        coin->SetActive(false);
    if (GameObject* item = m_CustomizationPrize.Get())
        item->SetActive(true);
    if (Image* image = m_CustomizationIcon.Get())
        image->SetSprite(icon);
    // Reset so that a card which held coins before does not go on reporting them through
    // GetCoinTotal.
    m_CoinTotal = 0;
}

} // namespace pz
