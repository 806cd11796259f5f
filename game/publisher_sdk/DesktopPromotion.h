#pragma once

#include "game/publisher_sdk/QuorvanePromotionInterface.h"

namespace pz::Quorvane {

// The desktop implementation over the local library (engine/services/PromoLibrary). The library
// answers on its worker thread; each answer goes through a proxy that queues the game-side
// callback on the main-thread executer, as the phone's callback proxies do.
class DesktopPromotion final : public QuorvanePromotionInterface {
public:
    void Initialize(Simple onDone) override;
    GDPROptInStatus IsGDPROptIn() override;
    void ShowQuorvanePromo(Simple closedCallback, IntResult promotionResultCallback,
                           IntResult skAdNetworkCallback = nullptr) override;
    void ShowSquare(const QuorvaneSquareTransform& screenSpaceCoordinates) override;
    void FetchSquare(Simple squareReadyCallback) override;
    void RemoveSquare() override;
    bool IsInGDPRCountry() override;
    void ShowGDPR(BoolResult callback, IntResult skAdNetworkCallback = nullptr) override;
    int GetGDPRAge() override;
    std::string GetMenuName() override;
    void SetEnableForLowerVersion(bool value) override;
};

} // namespace pz::Quorvane
