#include "game/ads/AdsPlayer.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"

namespace pz {

void AdsPlayer::Play(bool rewarded, const std::string& label, std::function<void(bool)> callback) {
    Log::Info("AdsPlayer: no ad provider yet; '" + label + "' was not shown.");
    EventLog::Write("ads", {{"label", label}, {"rewarded", rewarded}, {"shown", false}});
    if (callback)
        callback(false);
}

} // namespace pz
