#pragma once

#include <functional>
#include <string>

namespace pz {

// Plays interstitials and rewarded videos. Until the ad players exist no provider is registered,
// and every request is reported as not shown (false), at once, and recorded: flows gated on an
// ad go straight on.
class AdsPlayer {
public:
    using Callback = std::function<void(bool)>;
    // Shows an ad and later answers done(shown) once; it may answer before returning or frames
    // later, when whoever asked may be gone (a callback checks its own references).
    using Provider = std::function<void(bool rewarded, const std::string& label, Callback done)>;

    static void Play(bool rewarded, const std::string& label, Callback callback);
    // Where requests go from now on (null: none, the not-shown answer above).
    static void SetProvider(Provider provider);
};

} // namespace pz
