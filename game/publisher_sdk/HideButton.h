#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {
class Button;
class Image;
} // namespace pz

namespace pz::Quorvane {

// The close button of a development ad: its image fills from 0 to 1 over HideTimer seconds of
// real time, and only then can it be pressed. Takes part in the frame only while it counts.
// Main thread.
class HideButton final : public Component {
public:
    // Editor values.
    float HideTimer = 3.0f;
    Ref<Image> HideImage; // the fill
    Ref<Button> m_Button;

    // Runs when the button is pressed after its timer.
    std::function<void()> OnHideButtonClicked;

    // Starts the count again with `seconds`.
    void Restart(float seconds);
    bool Pressable() const { return m_Elapsed >= HideTimer; }
    // The button's tap: ignored before the timer has run out.
    void OnClick();

protected:
    void OnCreate() override; // binds the button
    void OnFirstStart() override;
    void Update() override;

private:
    void Refresh();
    float m_Elapsed = 0.0f;
};

} // namespace pz::Quorvane
