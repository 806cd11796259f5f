#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pz::Quorvane {

class CrossPromoCallbacks;

// The cross-promotion and consent manager the game sees (QuorvaneSDK::CrossPromo()), on the SDK
// object. When created it adds the internal manager (registered in QuorvaneInternal) and the
// SDK's consent callbacks beside itself; its operations forward to the internal manager.
class CrossPromoManager final : public Component {
public:
    static constexpr Vector2 DefaultSquarePosition{400.0f, 600.0f};
    Ref<CrossPromoCallbacks> Callbacks;

    void Initialize(std::function<void()> onDone = nullptr);
    // The full-screen promotion; onInterstitialClosed runs when it closes.
    void ShowInterstitial(std::function<void()> onInterstitialClosed = nullptr);
    void ShowGdpr(std::function<void()> onGdprClosed = nullptr);
    bool GetGdprValue() const;
    bool CheckGdprCountry() const;
    void RequestSquare();
    void HideSquare();
    void ShowSquare();
    void ShowSquare(float x, float y);
    void ShowSquare(Vector2 position);
    void ShowSquare(Vector2 position, Vector3 scale);
    void ShowSquare(Vector2 position, Vector3 scale, float rotation);

protected:
    void OnCreate() override;
};

} // namespace pz::Quorvane
