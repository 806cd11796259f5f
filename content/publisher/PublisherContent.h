#pragma once

namespace pz::content {

// The publisher SDK's configuration assets ("QuorvaneSettings", "QuorvaneConstants" and the
// bridge's log level), the banner's background strip ("BannerBackground") and the views the
// desktop consent and promotion library draws through ("QuorvaneViews": the consent window,
// the full-screen promotion, the promotional square).
void RegisterPublisherContent();

} // namespace pz::content
