#pragma once

#include <optional>

#include "engine/services/MediationService.h"
#include "engine/services/PromoLibrary.h"
#include "game/publisher_sdk/QuorvaneInternal.h"
#include "game/publisher_sdk/QuorvanePromo.h"

namespace pz::test {

// Forgets what the publisher's layer and its desktop services hold, so the next test starts them
// afresh.
inline void ResetPublisherServices() {
    PromoLibrary::Reset();
    Quorvane::QuorvanePromo::Reset();
    Quorvane::QuorvaneInternal::Reset();
    MediationService::Reset();
}

// How the consent window is answered without a person: at once (true: accepted), or left to a
// person (nullopt).
inline void AnswerConsentWithoutAPerson(std::optional<bool> accept = true) {
    PromoLibrary::Options options;
    options.scriptedConsent = accept;
    PromoLibrary::Configure(options);
}

} // namespace pz::test
