#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"

namespace pz::Quorvane {

// The SDK's constants (the resource "QuorvaneConstants").
class QuorvaneCustomConstants final : public Asset {
public:
    int InterstitialDelay = 30;     // least seconds between two full-screen ads
    int BannerHeight = 200;         // height of the banner's background strip
    std::string AppsflyerCustomKey; // when not empty, replaces the configured attribution key
    // The development back end (DebugAdvertisementManager) draws the ads instead of the mediation
    // service: for builds and previews without one.
    bool DebugAdvertisement = false;

    // As GameInfos::FromJson: bad or missing keys keep their initial values, each said once.
    static std::unique_ptr<QuorvaneCustomConstants> FromJson(std::string_view text,
                                                             const std::string& source);
};

} // namespace pz::Quorvane
