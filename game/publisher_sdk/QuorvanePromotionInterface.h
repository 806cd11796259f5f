#pragma once

#include <functional>
#include <string>

#include "game/publisher_sdk/QuorvaneTypes.h"

namespace pz::Quorvane {

// One platform's way to the native cross-promotion and consent library. Callbacks reach the game
// on the main thread, during a later frame.
class QuorvanePromotionInterface {
public:
    using Simple = std::function<void()>;
    using IntResult = std::function<void(int)>;
    using BoolResult = std::function<void(bool)>;

    virtual ~QuorvanePromotionInterface() = default;
    virtual void Initialize(Simple onDone) = 0;
    virtual GDPROptInStatus IsGDPROptIn() = 0;
    virtual void ShowQuorvanePromo(Simple closedCallback, IntResult promotionResultCallback,
                                   IntResult skAdNetworkCallback = nullptr) = 0;
    virtual void ShowSquare(const QuorvaneSquareTransform& screenSpaceCoordinates) = 0;
    virtual void FetchSquare(Simple squareReadyCallback) = 0;
    virtual void RemoveSquare() = 0;
    virtual bool IsInGDPRCountry() = 0;
    virtual void ShowGDPR(BoolResult callback, IntResult skAdNetworkCallback = nullptr) = 0;
    virtual int GetGDPRAge() = 0;
    virtual std::string GetMenuName() = 0;
    virtual void SetEnableForLowerVersion(bool value) = 0;
};

} // namespace pz::Quorvane
