#include "game/screens/FrontEnd.h"

#include "engine/core/Log.h"
#include "game/player/Counter.h"
#include "game/player/PlayerData.h"

namespace pz {

void FrontEnd::OnFirstStart() {
    PlayerData* record = PlayerData::Instance();
    if (!record) {
        Log::Warning("FrontEnd opened without a player record; its showing is not counted.");
        return;
    }
    record->FrontEndDisplays = Counter::Add(record->FrontEndDisplays, 1);
    // The banner advertisement would be asked for here once the banner player exists.
}

} // namespace pz
