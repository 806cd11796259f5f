/*
 * Holds the game's requests back until the promotion library has started, then turns its callbacks
 * into events. Initialize sets _isInitialized on completion; the routines wait on that flag
 * through Initialised(), then call the current implementation, whose callbacks raise the static
 * events. GetGdprValue and IsInGDPRCountry skip the wait and ask at once.
 */
#include "game/publisher_sdk/QuorvanePromo.h"

#include "game/publisher_sdk/DesktopPromotion.h"
#include "game/publisher_sdk/MainThreadExecuter.h"
#include "game/publisher_sdk/QuorvaneLog.h"

namespace pz::Quorvane {

Event<OnGDPRResultArgs> QuorvanePromo::onGDPRResult;
Event<OnPromotionResultArgs> QuorvanePromo::onPromotionResult;
Event<> QuorvanePromo::onPromotionClosed;
Event<OnErrorRaisedArgs> QuorvanePromo::onErrorRaised;
Event<> QuorvanePromo::onSquareReady;
Event<OnTrackingResultsArgs> QuorvanePromo::onTrackingResult;

namespace {
bool _isInitialized = false;
bool _isEnabledAttForLowerVersions = false;
std::unique_ptr<QuorvanePromotionInterface> s_Implementation;
// Bumped by Reset, so a completion of an earlier start cannot mark a new one initialised.
int s_Generation = 0;

// There is no timeout: if the library never reports completion, a routine waiting here never goes
// on.
auto Initialised() {
    return WaitUntil([] { return _isInitialized; });
}

void RaiseTracking(int result) {
    QuorvanePromo::onTrackingResult.Raise(OnTrackingResultsArgs{static_cast<TrackingResultEnum>(result)});
}
} // namespace

QuorvanePromotionInterface& QuorvanePromo::QuorvanePromotion() {
    // Made on demand, so an implementation set before the first use keeps the desktop one from
    // being built.
    if (!s_Implementation)
        s_Implementation = std::make_unique<DesktopPromotion>();
    return *s_Implementation;
}

void QuorvanePromo::SetImplementation(std::unique_ptr<QuorvanePromotionInterface> implementation) {
    s_Implementation = std::move(implementation);
}

void QuorvanePromo::Reset() {
    // Subscriptions to the static events are not touched here; listeners stay attached across a
    // Reset.
    _isInitialized = false;
    _isEnabledAttForLowerVersions = false;
    s_Implementation.reset();
    ++s_Generation;
}

bool QuorvanePromo::IsInitialized() {
    return _isInitialized;
}

void QuorvanePromo::SetEnabledAttForLowerVersions(bool enabled) {
    _isEnabledAttForLowerVersions = enabled;
}

void QuorvanePromo::Initialize(std::function<void()> onDone) {
    if (_isInitialized) {
        if (onDone)
            onDone();
        return;
    }
    Log(LogLevel::DEBUG, std::string("Quorvane runtime SDK version : ") + Version);
    QuorvanePromotionInterface& implementation = QuorvanePromotion();
    MainThreadExecuter::Initialize();
    // The generation is copied at the start. If it was 0 and Reset has since made it 1, the late
    // completion is ignored and its onDone is not called.
    implementation.Initialize([onDone = std::move(onDone), generation = s_Generation] {
        if (generation != s_Generation)
            return;
        _isInitialized = true;
        if (onDone)
            onDone();
    });
    // The flag is handed over only here, so SetEnabledAttForLowerVersions must be called before
    // Initialize to have an effect on this start.
    implementation.SetEnableForLowerVersion(_isEnabledAttForLowerVersions);
}

Routine QuorvanePromo::FetchSquare() {
    co_await Initialised();
    QuorvanePromotion().FetchSquare([] { onSquareReady.Raise(); });
}

Routine QuorvanePromo::ShowSquare(Vector2 normalizedCoordinates) {
    co_await Initialised();
    // Flips y: (0.25, 0.2) from the bottom goes out as (0.25, 0.8) from the top.
    QuorvanePromotion().ShowSquare(
        QuorvaneSquareTransform(Vector2{normalizedCoordinates.x, 1.0f - normalizedCoordinates.y}, true));
}

Routine QuorvanePromo::ShowSquare(QuorvaneSquareTransform screenSpaceCoordinates) {
    co_await Initialised();
    // Passed on unchanged, so a normalised transform must already count y from the top.
    QuorvanePromotion().ShowSquare(screenSpaceCoordinates);
}

Routine QuorvanePromo::RemoveSquare() {
    co_await Initialised();
    QuorvanePromotion().RemoveSquare();
}

Routine QuorvanePromo::RequestQuorvanePromo() {
    co_await Initialised();
    QuorvanePromotion().ShowQuorvanePromo(
        [] { onPromotionClosed.Raise(); },
        [](int result) {
            // One code can carry two answers. Code 3 raises onGDPRResult with true, code 4 with
            // false, and both then go on to onPromotionResult like the other codes.
            if (result == 3 || result == 4)
                onGDPRResult.Raise(OnGDPRResultArgs{result == 3});
            onPromotionResult.Raise(OnPromotionResultArgs{static_cast<PromotionResultEnum>(result)});
        },
        &RaiseTracking);
}

Routine QuorvanePromo::ShowGDPR() {
    co_await Initialised();
    // Outside a GDPR country no window opens and consent is reported as accepted, so a listener
    // waiting for onGDPRResult still gets its answer. No tracking result is raised on that path.
    if (QuorvanePromotion().IsInGDPRCountry())
        QuorvanePromotion().ShowGDPR([](bool accepted) { onGDPRResult.Raise(OnGDPRResultArgs{accepted}); },
                                     &RaiseTracking);
    else
        onGDPRResult.Raise(OnGDPRResultArgs{true});
}

bool QuorvanePromo::GetGdprValue() {
    // A first launch counts as no consent, the same as a refusal.
    return QuorvanePromotion().IsGDPROptIn() == GDPROptInStatus::GDPR_ACCEPTED;
}

bool QuorvanePromo::IsInGDPRCountry() {
    return QuorvanePromotion().IsInGDPRCountry();
}

} // namespace pz::Quorvane
