#pragma once

namespace pz::content {

// The persistent ad objects ("AdServices": the ad player's overlay, the house-ad provider with
// its full-screen ad and banner, the reward meter's panel) and the development scene "HouseAd",
// which plays one house ad (rewarded with --seed 2) for screenshots.
void RegisterAdContent();

} // namespace pz::content
