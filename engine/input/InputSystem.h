#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/PointerSource.h"

namespace pz {

// Samples the pointer source in BeginFrame and holds the state Input and Keyboard report; focus
// changes are handed to WindowFocus there, inside the frame. Add it to the
// engine with a low order so it samples before other systems. Main thread only.
class InputSystem final : public EngineSystem {
public:
    static constexpr int kOrder = -100;

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The input system created most recently that is still alive, or null.
    static InputSystem* Current();

    // Replaces the source (null: none); the system owns it.
    void SetSource(std::unique_ptr<PointerSource> source);
    PointerSource* Source() const { return m_Source.get(); }
    // Queues an event applied at the next BeginFrame, after the source's events (tests, tools).
    void Push(const PointerEvent& event);

    // Polls the source and applies its events, then the pushed ones.
    void BeginFrame() override;

    // What Input reports (see Input.h); Down and Up answer for the step running now.
    bool Held() const { return m_Held; }
    bool Down() const;
    bool Up() const;
    Vector2 Position() const { return m_Position; }
    // The secondary button went down in the frame sampled last (frame step only: development
    // tools read it in their per-frame hooks, never the physics).
    bool SecondaryDown() const { return m_FrameSecondaryDown; }
    // What Input::GetKeyDown and Keyboard report (see Keyboard.h): held, and went down in the
    // frame sampled last.
    bool KeyHeld(Key key) const { return (m_KeysHeld >> static_cast<unsigned>(key)) & 1u; }
    bool KeyDown(Key key) const { return (m_KeysDown >> static_cast<unsigned>(key)) & 1u; }

private:
    void Apply(const PointerEvent& event);

    std::unique_ptr<PointerSource> m_Source;
    std::vector<PointerEvent> m_Events;
    std::vector<PointerEvent> m_Pushed;
    Vector2 m_Position{0, 0};
    bool m_Held = false;
    bool m_FrameDown = false;
    bool m_FrameUp = false;
    bool m_SecondaryHeld = false;
    bool m_FrameSecondaryDown = false;
    uint32_t m_KeysHeld = 0; // one bit per Key
    uint32_t m_KeysDown = 0; // went down this frame
    // The engine's fixed time of the physics step that reports the press / release; that step
    // sees it in its hooks and in its contact reports, whatever the order of systems.
    double m_StepDownAt = -1;
    double m_StepUpAt = -1;
    InputSystem* m_Previous = nullptr;
};

} // namespace pz
