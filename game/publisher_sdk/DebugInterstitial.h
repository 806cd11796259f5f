#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {
class Text;
}

namespace pz::Quorvane {

class HideButton;

// The full-screen view of a development ad (the template "Debug/DebugInterstitial"): a text and a
// hide button that closes it once its timer has run out. It reports its end exactly once: true
// when closed with the button, false when marked as failed or gone before it was closed. Main
// thread.
class DebugInterstitial final : public Component {
public:
    static constexpr const char* TemplatePath = "Debug/DebugInterstitial";
    // Above the game's screens and its own ad overlays' backdrop.
    static constexpr int SortingOrder = 1000;

    // Editor values.
    Ref<HideButton> _hideButton;
    Ref<Text> _interstitialText;

    std::function<void(bool)> OnInterstitialClosed;

    // Shows `text` (its "{0}" replaced by the timer in whole seconds) with a hide timer.
    void Setup(float hideTimer, const std::string& text);
    void CloseInterstitial();      // the hide button: closes with true
    void MarkInterstitialAsFail(); // closes with false

protected:
    void OnCreate() override; // draws over the game; wires the hide button
    void OnDestroy() override;

private:
    void Close(bool result);
    bool m_Closed = false;
};

} // namespace pz::Quorvane
