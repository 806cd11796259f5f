/*
 * Puts the QuorvanePromo operations behind a component: the waiting ones are started as routines
 * on it, the others are called directly. The closing handlers are stored in the
 * CrossPromoCallbacks object before the request starts. There is one slot per kind, so a new
 * request replaces the handler of an earlier one.
 */
#include "game/publisher_sdk/InternalCrossPromoManager.h"

#include "game/publisher_sdk/CrossPromoCallbacks.h"
#include "game/publisher_sdk/QuorvanePromo.h"

namespace pz::Quorvane::Internal {

void CrossPromoManager::Initialize(std::function<void()> onDone) {
    QuorvanePromo::Initialize(std::move(onDone));
}

void CrossPromoManager::ShowSquare(float x, float y) {
    StartRoutine(QuorvanePromo::ShowSquare(Vector2{x, y}));
}

void CrossPromoManager::RequestSquare() {
    StartRoutine(QuorvanePromo::FetchSquare());
}

void CrossPromoManager::HideSquare() {
    StartRoutine(QuorvanePromo::RemoveSquare());
    StartRoutine(QuorvanePromo::FetchSquare()); // the next square is prepared at once
}

void CrossPromoManager::ShowInterstitial(std::function<void()> onClosed) {
    // Set before the request: an answer can come within it.
    if (CrossPromoCallbacks* callbacks = Callbacks.Get())
        callbacks->PromotionClosed = std::move(onClosed);
    StartRoutine(QuorvanePromo::RequestQuorvanePromo());
}

void CrossPromoManager::ShowGdpr(std::function<void()> onClosed) {
    // Set before the request, as in ShowInterstitial. When Callbacks yields no object the request
    // still starts, but onClosed is dropped without being called.
    if (CrossPromoCallbacks* callbacks = Callbacks.Get())
        callbacks->GdprClosed = std::move(onClosed);
    StartRoutine(QuorvanePromo::ShowGDPR());
}

bool CrossPromoManager::CheckGdprCountry() const {
    return QuorvanePromo::IsInGDPRCountry();
}

bool CrossPromoManager::GetGdprValue() const {
    return QuorvanePromo::GetGdprValue();
}

} // namespace pz::Quorvane::Internal
