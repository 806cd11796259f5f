/*
 * Writes the player's coins to a label every frame and publishes the component that updated last
 * as the shared instance.
 */
#include "game/player/PlayerCoins.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/player/PlayerData.h"

namespace pz {

namespace {
Ref<PlayerCoins> s_Instance;
} // namespace

PlayerCoins* PlayerCoins::Instance() {
    return s_Instance.Get();
}

void PlayerCoins::Update() {
    s_Instance = Ref<PlayerCoins>(this);
    const PlayerData* record = PlayerData::Instance();
    if (record && CoinLabel)
        CoinLabel->SetText(std::to_string(record->Currency));
}

void PlayerCoins::OnDestroy() {
    // Another counter may have taken over since, and its registration must survive.
    if (s_Instance.Get() == this)
        s_Instance.Reset();
}

} // namespace pz
