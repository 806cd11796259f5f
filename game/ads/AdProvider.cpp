#include "game/ads/AdProvider.h"

#include "engine/core/EventLog.h"

namespace pz {

void AdProvider::TrackAttributionEvent(const std::string& attributionEvent, const std::string& param,
                                       const std::string& value) {
    EventLog::Write("attribution", {{"event", attributionEvent}, {"param", param}, {"value", value}});
}

} // namespace pz
