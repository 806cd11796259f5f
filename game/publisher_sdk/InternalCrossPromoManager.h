#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pz::Quorvane {
class CrossPromoCallbacks;
}

namespace pz::Quorvane::Internal {

// The SDK's internal cross-promotion manager (QuorvaneInternal::CrossPromo()): starts the
// bridge's waiting operations on itself.
class CrossPromoManager final : public Component {
public:
    Ref<CrossPromoCallbacks> Callbacks;

    void Initialize(std::function<void()> onDone);
    void ShowSquare(float x, float y); // normalised coordinates
    // Draw nothing on the platforms without a positioned square.
    void ShowSquare(Vector2 /*position*/) {}
    void ShowSquare(Vector2 /*position*/, Vector3 /*scale*/) {}
    void ShowSquare(Vector2 /*position*/, Vector3 /*scale*/, float /*rotation*/) {}
    void RequestSquare();
    void HideSquare();
    void ShowInterstitial(std::function<void()> onClosed);
    void ShowGdpr(std::function<void()> onClosed);
    bool CheckGdprCountry() const;
    bool GetGdprValue() const;
};

} // namespace pz::Quorvane::Internal
