#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {

class Button;
class GameObject;

// The pointer data a sample was taken with.
struct PointerEventData {
    Vector2 position{0, 0}; // screen pixels, origin bottom-left
    uint64_t frame = 0;     // the frame it was sampled in
};

// Finds the UI button under the pointer, at most once a frame, for components that must know what
// a touch would hit before they act on it (the touch input leaves a drag that starts on a button
// alone; the debug right-click aid clicks it). Several calls in one frame share one raycast. A
// plain record held by a component. Main thread only.
class CanvasSampler {
public:
    using EventData = PointerEventData;

    // False (and no button) when sceneObject is not in the topmost loaded scene, the game flow's
    // current screen; otherwise true, with this frame's pointer data and the first hit, in
    // raycast order, that has a button on itself or an ancestor (or none).
    bool Sample(const GameObject& sceneObject, EventData& eventData, Button*& sampledButton);
    // The same; a null sceneObject is in no scene.
    bool Sample(const GameObject* sceneObject, EventData& eventData, Button*& sampledButton);

private:
    uint64_t m_CachedFrame = UINT64_MAX;
    Ref<Button> m_CachedResult;
    EventData m_EventData;
};

} // namespace pz
