#include "game/player/PlayerCoins.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/ui/Text.h"
#include "game/player/PlayerData.h"

namespace pz {

namespace {
Ref<PlayerCoins> s_Instance;
int64_t s_HeldBack = 0; // summed over every roll under way
} // namespace

PlayerCoins* PlayerCoins::Instance() {
    return s_Instance.Get();
}

int PlayerCoins::Shown() {
    const PlayerData* record = PlayerData::Instance();
    if (!record)
        return 0;
    // A record replaced during a roll (a reset save) shows from 0 up, never below.
    return static_cast<int>(std::max<int64_t>(0, record->Currency - s_HeldBack));
}

void PlayerCoins::HoldBack(int coins) {
    s_HeldBack = std::max<int64_t>(0, s_HeldBack + coins);
}

void PlayerCoins::Update() {
    s_Instance = Ref<PlayerCoins>(this);
    if (PlayerData::Instance() && CoinLabel)
        CoinLabel->SetText(std::to_string(Shown()));
}

void PlayerCoins::OnDestroy() {
    // Another counter may have taken over since, and its registration must survive.
    if (s_Instance.Get() == this)
        s_Instance.Reset();
}

} // namespace pz
