#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/PointerSource.h"

namespace pz {

// Turns the window's SDL events into pointer events: the left mouse button and mouse motion,
// and the first finger down (later fingers are ignored until it lifts); also the right mouse
// button (the secondary pointer), the keys of pz::Key going down and up (key repeats are dropped)
// and the window's focus (lost when it is minimised, hidden or in the background). Converts to
// pixels of pz::Screen with the origin at the bottom-left. Mouse events that SDL synthesises from
// touches are dropped, so a touch is not seen twice. Main thread.
class SdlPointerSource final : public PointerSource {
public:
    // Takes one `const SDL_Event*` (the window's event handler passes it on); others are ignored.
    void HandleSdlEvent(const void* sdlEvent);
    void Poll(double realTime, std::vector<PointerEvent>& out) override;

private:
    enum class Owner { None, Mouse, Finger };

    void Emit(PointerEvent::Type type, Vector2 position);

    std::vector<PointerEvent> m_Queue;
    Owner m_Owner = Owner::None;
    int64_t m_TouchId = 0;
    int64_t m_FingerId = 0;
};

} // namespace pz
