#pragma once

#include "engine/core/Asset.h"
#include "game/data/DailyRewardData.h"

namespace pz {

// The editor asset of one day card: it wraps one record of the daily-reward ladder.
class DailyReward : public Asset {
public:
    DailyRewardData Data;
};

} // namespace pz
