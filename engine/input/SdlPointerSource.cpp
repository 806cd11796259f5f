/*
 * Translates SDL window events into the engine's pointer, key and focus events and holds them in a
 * queue until the next Poll. Press, release and finger movement pass through one ownership state:
 * whichever of the left button or a finger goes down first owns the pointer, and the other's
 * presses and releases are dropped until the owner lets go. Right-button, key and focus events
 * skip that state and go straight to the queue. Positions are converted when the event is handled,
 * so they use the screen size of that moment.
 */
#include "engine/input/SdlPointerSource.h"

#include <SDL.h>

#include "engine/core/Screen.h"

namespace pz {
namespace {

// Mouse coordinates are in window units, which differ from the drawable's pixels on high-DPI
// displays; without a window (tests) they are taken as pixels.
Vector2 MouseToScreen(Uint32 windowId, Sint32 x, Sint32 y) {
    float sx = 1;
    float sy = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // A window reported with zero width or height would divide by zero, so the scale stays at
        // 1.
        if (w > 0 && h > 0) {
            sx = static_cast<float>(Screen::Width()) / static_cast<float>(w);
            sy = static_cast<float>(Screen::Height()) / static_cast<float>(h);
        }
    }
    // SDL counts y downwards from the top, the screen upwards from the bottom. With an 800x600
    // window on a 1600x1200 screen the scale is 2: x 100 becomes 200, y 0 becomes 1199 and y 599
    // becomes 1199 - 1198 = 1.
    return {static_cast<float>(x) * sx,
            static_cast<float>(Screen::Height() - 1) - static_cast<float>(y) * sy};
}

// Finger coordinates are normalised to the window; 0..1 spans the pixel range like the mouse.
Vector2 FingerToScreen(float x, float y) {
    // Scaling by size minus one keeps 1.0 on the last pixel: at width 1600, x 1.0 gives 1599, not
    // 1600.
    return {x * static_cast<float>(Screen::Width() - 1),
            (1.0f - y) * static_cast<float>(Screen::Height() - 1)};
}

// The keys the engine reports (the function keys for development tools, the rest for the game);
// others are not reported.
bool ToKey(SDL_Keycode code, Key& key) {
    // Relies on F1 to F12 being consecutive in both SDL's codes and Key: SDLK_F3 is two past
    // SDLK_F1, so it maps to Key::F1 + 2.
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        key = static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
        return true;
    }
    switch (code) {
    case SDLK_ESCAPE:
        key = Key::Escape;
        return true;
    case SDLK_p:
        key = Key::P;
        return true;
    case SDLK_SPACE:
        key = Key::Space;
        return true;
    case SDLK_RETURN:
        key = Key::Return;
        return true;
    default:
        return false;
    }
}

} // namespace

void SdlPointerSource::HandleSdlEvent(const void* sdlEvent) {
    if (!sdlEvent)
        return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID)
            return;
        const Vector2 p = MouseToScreen(e.button.windowID, e.button.x, e.button.y);
        if (e.button.button == SDL_BUTTON_RIGHT) {
            Emit(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::SecondaryPress
                                               : PointerEvent::Type::SecondaryRelease,
                 p);
            return;
        }
        if (e.button.button != SDL_BUTTON_LEFT)
            return;
        // A left press made while a finger owns the pointer is dropped, and so is its release,
        // because the owner is then not the mouse. Consumers therefore get no release without its
        // press.
        if (e.type == SDL_MOUSEBUTTONDOWN && m_Owner == Owner::None) {
            m_Owner = Owner::Mouse;
            Emit(PointerEvent::Type::Press, p);
        } else if (e.type == SDL_MOUSEBUTTONUP && m_Owner == Owner::Mouse) {
            m_Owner = Owner::None;
            Emit(PointerEvent::Type::Release, p);
        }
        return;
    }
    case SDL_MOUSEMOTION:
        // Motion is reported with no button held too, but not during a touch, where it would pull
        // the pointer away from the finger.
        if (e.motion.which == SDL_TOUCH_MOUSEID || m_Owner == Owner::Finger)
            return;
        Emit(PointerEvent::Type::Move, MouseToScreen(e.motion.windowID, e.motion.x, e.motion.y));
        return;
    case SDL_FINGERDOWN:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || m_Owner != Owner::None)
            return;
        m_Owner = Owner::Finger;
        m_TouchId = e.tfinger.touchId;
        m_FingerId = e.tfinger.fingerId;
        Emit(PointerEvent::Type::Press, FingerToScreen(e.tfinger.x, e.tfinger.y));
        return;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // A second finger fails the id test. If it is still down when the first lifts, it does not
        // take over: with no owner its motion is dropped until a new finger-down arrives.
        if (m_Owner != Owner::Finger || e.tfinger.touchId != m_TouchId || e.tfinger.fingerId != m_FingerId)
            return;
        if (e.type == SDL_FINGERUP) {
            m_Owner = Owner::None;
            Emit(PointerEvent::Type::Release, FingerToScreen(e.tfinger.x, e.tfinger.y));
        } else {
            Emit(PointerEvent::Type::Move, FingerToScreen(e.tfinger.x, e.tfinger.y));
        }
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Key key = Key::None;
        // A key held down repeats: not a new press (the input system would count one anyway,
        // but a repeat after a lost focus let the key go would read as a press).
        if ((e.type == SDL_KEYDOWN && e.key.repeat != 0) || !ToKey(e.key.keysym.sym, key))
            return;
        PointerEvent event;
        event.type = e.type == SDL_KEYDOWN ? PointerEvent::Type::KeyDown : PointerEvent::Type::KeyUp;
        event.key = key;
        m_Queue.push_back(event);
        return;
    }
    case SDL_WINDOWEVENT: {
        PointerEvent event;
        switch (e.window.event) {
        // One user action can bring several of these events, such as minimised and focus lost, so
        // equal focus events may follow each other in the queue.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            event.type = PointerEvent::Type::FocusLost;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            event.type = PointerEvent::Type::FocusGained;
            break;
        default:
            return;
        }
        m_Queue.push_back(event);
        return;
    }
    default:
        return;
    }
}

// Appends after whatever the caller already has in `out`, in arrival order, then empties the queue
// so that an event is delivered once.
void SdlPointerSource::Poll(double, std::vector<PointerEvent>& out) {
    out.insert(out.end(), m_Queue.begin(), m_Queue.end());
    m_Queue.clear();
}

void SdlPointerSource::Emit(PointerEvent::Type type, Vector2 position) {
    m_Queue.push_back({type, position});
}

} // namespace pz
