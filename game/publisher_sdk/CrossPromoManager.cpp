/*
 * Gives the game one entry point for promotions, squares and consent. OnCreate builds the internal
 * manager and the callbacks object on the same game object and links them, so it has to run before
 * the forwarding calls can work. Those calls fetch the internal manager through Inner at the time
 * of use and do nothing beyond a logged error when there is none. The two consent queries go
 * straight to QuorvanePromo.
 */
#include "game/publisher_sdk/CrossPromoManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/publisher_sdk/CrossPromoCallbacks.h"
#include "game/publisher_sdk/InternalCrossPromoManager.h"
#include "game/publisher_sdk/QuorvaneInternal.h"
#include "game/publisher_sdk/QuorvanePromo.h"

namespace pz::Quorvane {
namespace {
// Callers must test the result for null. When it is null their request is dropped, and a callback
// passed with it is not run.
Internal::CrossPromoManager* Inner() {
    Internal::CrossPromoManager* inner = QuorvaneInternal::CrossPromo();
    if (!inner)
        Log::Error("QuorvaneSDK > the cross-promotion manager is not set up.");
    return inner;
}
} // namespace

// Registration in QuorvaneInternal is what lets Inner find the manager later. Both managers then
// share one callbacks object, so a one-shot callback stored through either is the one the bridge's
// answer runs.
void CrossPromoManager::OnCreate() {
    auto* inner = GetGameObject().AddComponent<Internal::CrossPromoManager>();
    QuorvaneInternal::SetCrossPromo(inner);
    auto* callbacks = GetGameObject().AddComponent<CrossPromoCallbacks>();
    Callbacks = Ref<CrossPromoCallbacks>(callbacks);
    inner->Callbacks = Callbacks;
}

void CrossPromoManager::Initialize(std::function<void()> onDone) {
    if (Internal::CrossPromoManager* inner = Inner()) {
        inner->Initialize(std::move(onDone));
        RequestSquare(); // one square ready in advance
    }
}

void CrossPromoManager::ShowInterstitial(std::function<void()> onInterstitialClosed) {
    if (Internal::CrossPromoManager* inner = Inner())
        inner->ShowInterstitial(std::move(onInterstitialClosed));
}

void CrossPromoManager::ShowGdpr(std::function<void()> onGdprClosed) {
    if (Internal::CrossPromoManager* inner = Inner())
        inner->ShowGdpr(std::move(onGdprClosed));
}

bool CrossPromoManager::GetGdprValue() const {
    return QuorvanePromo::GetGdprValue();
}

bool CrossPromoManager::CheckGdprCountry() const {
    return QuorvanePromo::IsInGDPRCountry();
}

void CrossPromoManager::RequestSquare() {
    if (Internal::CrossPromoManager* inner = Inner())
        inner->RequestSquare();
}

void CrossPromoManager::HideSquare() {
    if (Internal::CrossPromoManager* inner = Inner())
        inner->HideSquare();
}

// Shows at the default position (400, 600), then requests another square so that one can be ready
// for the next show. The overloads that take a position make no such request here, which leaves it
// to their caller.
void CrossPromoManager::ShowSquare() {
    ShowSquare(DefaultSquarePosition);
    RequestSquare();
}

void CrossPromoManager::ShowSquare(float x, float y) {
    if (Internal::CrossPromoManager* inner = Inner())
        inner->ShowSquare(x, y);
}

void CrossPromoManager::ShowSquare(Vector2 position) {
    if (Internal::CrossPromoManager* inner = Inner())
        inner->ShowSquare(position);
}

void CrossPromoManager::ShowSquare(Vector2 position, Vector3 scale) {
    if (Internal::CrossPromoManager* inner = Inner())
        inner->ShowSquare(position, scale);
}

void CrossPromoManager::ShowSquare(Vector2 position, Vector3 scale, float rotation) {
    if (Internal::CrossPromoManager* inner = Inner())
        inner->ShowSquare(position, scale, rotation);
}

} // namespace pz::Quorvane
