#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pz::Quorvane {

// What the game's screens use of the cross-promotion and consent bridge. Main thread.
class QuorvaneCallback final : public Component {
public:
    static QuorvaneCallback* Instance();

    // The promotional square at a screen position (pixels, y up); drawn through the normalised
    // square operation, the one the library draws.
    static void ShowInterstitial(Vector2 screenPosition);
    static void FetchThumbnail();
    static void CloseInterstitial();
    // The full-screen promotion; onClosed runs when it closes.
    static void ShowVideo(std::function<void()> onClosed = nullptr);
    static void ShowGDPR();
    static bool CheckGDPRButton();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace pz::Quorvane
