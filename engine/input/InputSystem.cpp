#include "engine/input/InputSystem.h"

#include "engine/input/WindowFocus.h"

namespace pz {
namespace {
InputSystem* g_Current = nullptr;

// The fixed time of the physics step running now, or of the next one outside a step.
double FixedTime() {
    const Engine* engine = Engine::TryCurrent();
    return engine ? engine->Time().FixedTime : 0.0;
}

bool InPhysicsStep() {
    const Engine* engine = Engine::TryCurrent();
    return engine && engine->Time().InFixedStep;
}
} // namespace

InputSystem::InputSystem() : m_Previous(g_Current) {
    g_Current = this;
}

InputSystem::~InputSystem() {
    if (g_Current == this)
        g_Current = m_Previous;
}

InputSystem* InputSystem::Current() {
    return g_Current;
}

void InputSystem::SetSource(std::unique_ptr<PointerSource> source) {
    m_Source = std::move(source);
}

void InputSystem::Push(const PointerEvent& event) {
    m_Pushed.push_back(event);
}

void InputSystem::BeginFrame() {
    m_FrameDown = false;
    m_FrameUp = false;
    m_FrameSecondaryDown = false;
    m_KeysDown = 0;
    m_Events.clear();
    if (m_Source) {
        const Engine* engine = Engine::TryCurrent();
        m_Source->Poll(engine ? engine->Time().RealTime : 0.0, m_Events);
    }
    m_Events.insert(m_Events.end(), m_Pushed.begin(), m_Pushed.end());
    m_Pushed.clear();
    for (const PointerEvent& e : m_Events)
        Apply(e);
}

bool InputSystem::Down() const {
    return InPhysicsStep() ? FixedTime() == m_StepDownAt : m_FrameDown;
}

bool InputSystem::Up() const {
    return InPhysicsStep() ? FixedTime() == m_StepUpAt : m_FrameUp;
}

void InputSystem::Apply(const PointerEvent& event) {
    const uint32_t bit = event.key == Key::None ? 0u : 1u << static_cast<unsigned>(event.key);
    switch (event.type) {
    case PointerEvent::Type::KeyDown:
        // Held down, the system repeats the key: that is still the one press.
        if (!(m_KeysHeld & bit))
            m_KeysDown |= bit;
        m_KeysHeld |= bit;
        return;
    case PointerEvent::Type::KeyUp:
        m_KeysHeld &= ~bit;
        return;
    case PointerEvent::Type::FocusLost:
        // The window will not hear the keys (nor the right button) let go in the background.
        m_KeysHeld = 0;
        m_SecondaryHeld = false;
        WindowFocus::Report(false);
        return;
    case PointerEvent::Type::FocusGained:
        WindowFocus::Report(true);
        return;
    default:
        break;
    }
    m_Position = event.position;
    switch (event.type) {
    case PointerEvent::Type::Press:
        if (m_Held)
            return; // a second press without a release is not a new press
        m_Held = true;
        m_FrameDown = true;
        m_StepDownAt = FixedTime();
        break;
    case PointerEvent::Type::Release:
        if (!m_Held)
            return;
        m_Held = false;
        m_FrameUp = true;
        m_StepUpAt = FixedTime();
        break;
    case PointerEvent::Type::SecondaryPress:
        if (!m_SecondaryHeld)
            m_FrameSecondaryDown = true;
        m_SecondaryHeld = true;
        break;
    case PointerEvent::Type::SecondaryRelease:
        m_SecondaryHeld = false;
        break;
    default:
        break;
        break;
    }
}

} // namespace pz
