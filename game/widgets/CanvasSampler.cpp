#include "game/widgets/CanvasSampler.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"

namespace pz {

bool CanvasSampler::Sample(const GameObject* sceneObject, EventData& eventData, Button*& sampledButton) {
    if (!sceneObject) {
        eventData = m_EventData;
        sampledButton = nullptr;
        return false;
    }
    return Sample(*sceneObject, eventData, sampledButton);
}

bool CanvasSampler::Sample(const GameObject& sceneObject, EventData& eventData, Button*& sampledButton) {
    eventData = m_EventData;
    sampledButton = nullptr;
    // The flow's current scene is the topmost loaded one (screens load on top of the game);
    // widgets stand below the flow, so they ask the scene manager the same question.
    const int count = SceneManager::SceneCount();
    if (count <= 0 || sceneObject.GetScene() != SceneManager::GetSceneAt(count - 1))
        return false;
    const uint64_t frame = Time::FrameCount();
    if (frame != m_CachedFrame) {
        m_CachedFrame = frame;
        m_EventData = EventData{Input::PointerPosition(), frame};
        m_CachedResult.Reset();
        for (const UIRaycastHit& hit : UI::RaycastAll(m_EventData.position)) {
            if (!hit.gameObject)
                continue;
            if (Button* button = hit.gameObject->GetComponentInParent<Button>()) {
                m_CachedResult = button;
                break;
            }
        }
    }
    eventData = m_EventData;
    sampledButton = m_CachedResult.Get();
    return true;
}

} // namespace pz
