#pragma once

#include <functional>
#include <string>

namespace pz {

// Plays interstitials and rewarded videos. Until the ad players exist this reports every request
// as not shown (false), at once, and records it: flows gated on an ad go straight on.
class AdsPlayer {
public:
    static void Play(bool rewarded, const std::string& label, std::function<void(bool)> callback);
};

} // namespace pz
