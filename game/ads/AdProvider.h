#pragma once

#include <string>

namespace pz {

// The registered advertising back end. Only the attribution hook exists so far; the ad players
// and providers arrive with the advertising work.
class AdProvider {
public:
    // An attribution hook that does nothing but record the request in the event log (the
    // attribution service hears from the analytics manager instead).
    static void TrackAttributionEvent(const std::string& attributionEvent, const std::string& param = "",
                                      const std::string& value = "");
};

} // namespace pz
