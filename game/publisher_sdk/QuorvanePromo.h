#pragma once

#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/publisher_sdk/QuorvaneTypes.h"

namespace pz::Quorvane {

class QuorvanePromotionInterface;

// The static bridge to the native cross-promotion and consent library. Initialize starts it;
// every other operation that needs the library is a routine that waits, frame by frame, until
// the library reported itself initialised, so requests made earlier run in order on the first
// frame after that. The events are raised on the main thread.
class QuorvanePromo {
public:
    static constexpr const char* Version = "1.9.4.2";

    static Event<OnGDPRResultArgs> onGDPRResult;
    static Event<OnPromotionResultArgs> onPromotionResult;
    static Event<> onPromotionClosed;
    static Event<OnErrorRaisedArgs> onErrorRaised;
    static Event<> onSquareReady;
    static Event<OnTrackingResultsArgs> onTrackingResult;

    static void Initialize(std::function<void()> onDone);
    static bool IsInitialized();
    static void SetEnabledAttForLowerVersions(bool enabled);

    static Routine FetchSquare();
    // Normalised coordinates, y from the bottom (the library counts from the top).
    static Routine ShowSquare(Vector2 normalizedCoordinates);
    static Routine ShowSquare(QuorvaneSquareTransform screenSpaceCoordinates);
    static Routine RemoveSquare();
    static Routine RequestQuorvanePromo();
    static Routine ShowGDPR();

    // Direct queries (no waiting).
    static bool GetGdprValue();
    static bool IsInGDPRCountry();

    // The platform implementation, made on first use; tests may put their own.
    static QuorvanePromotionInterface& QuorvanePromotion();
    static void SetImplementation(std::unique_ptr<QuorvanePromotionInterface> implementation);
    // Uninitialised, no implementation (tests).
    static void Reset();
};

} // namespace pz::Quorvane
