/*
 * Overlays the values found in a JSON text on a constants object that starts from its initial
 * values.
 */
#include "game/publisher_sdk/QuorvaneCustomConstants.h"

#include "game/publisher_sdk/ConfigReader.h"

namespace pz::Quorvane {

std::unique_ptr<QuorvaneCustomConstants> QuorvaneCustomConstants::FromJson(std::string_view text,
                                                                           const std::string& source) {
    auto constants = std::make_unique<QuorvaneCustomConstants>();
    ConfigReader r(text, source);
    // Text the reader rejects still yields an object, not null, with every initial value kept,
    // such as an InterstitialDelay of 30.
    if (!r.Valid())
        return constants;
    r.Int("InterstitialDelay", constants->InterstitialDelay, true, 0);
    r.Int("BannerHeight", constants->BannerHeight, true, 0);
    r.String("AppsflyerCustomKey", constants->AppsflyerCustomKey, /*required=*/false);
    r.Bool("DebugAdvertisement", constants->DebugAdvertisement, /*required=*/false);
    return constants;
}

} // namespace pz::Quorvane
