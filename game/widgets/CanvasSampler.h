#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {

class Button;
class GameObject;

// The pointer data a sample was taken with.
struct PointerEventData {
    Vector2 position{0, 0}; // screen pixels, origin bottom-left
};

// Finds the UI button under the pointer, at most once a frame: several callers in one frame share
// one raycast. Held by a scene component. Main thread only.
class CanvasSampler {
public:
    // False (sampledButton null) when sceneObject is not in the flow's current scene, the topmost
    // one loaded. Otherwise true, with the frame's pointer data and the button on or above the
    // first raycast hit that has one (null when none does).
    bool Sample(const GameObject* sceneObject, PointerEventData& eventData, Button*& sampledButton);

private:
    uint64_t m_CachedFrame = std::numeric_limits<uint64_t>::max();
    Ref<Button> m_CachedResult;
    PointerEventData m_EventData;
};

} // namespace pz
