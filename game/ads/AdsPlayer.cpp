#include "game/ads/AdsPlayer.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"

namespace pz {

namespace {
AdsPlayer::Provider s_Provider;
} // namespace

void AdsPlayer::Play(bool rewarded, const std::string& label, Callback callback) {
    if (s_Provider) {
        s_Provider(rewarded, label, std::move(callback));
        return;
    }
    Log::Info("AdsPlayer: no ad provider yet; '" + label + "' was not shown.");
    EventLog::Write("ads", {{"label", label}, {"rewarded", rewarded}, {"shown", false}});
    if (callback)
        callback(false);
}

void AdsPlayer::SetProvider(Provider provider) {
    s_Provider = std::move(provider);
}

} // namespace pz
