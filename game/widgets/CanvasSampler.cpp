#include "game/widgets/CanvasSampler.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"

namespace pz {

bool CanvasSampler::Sample(const GameObject* sceneObject, PointerEventData& eventData,
                           Button*& sampledButton) {
    eventData = m_EventData;
    sampledButton = nullptr;
    // The flow's current scene is the topmost loaded one (screens load on top of the game).
    const int count = SceneManager::SceneCount();
    if (!sceneObject || count == 0 || sceneObject->GetScene() != SceneManager::GetSceneAt(count - 1))
        return false;
    if (Time::FrameCount() != m_CachedFrame) {
        m_CachedFrame = Time::FrameCount();
        m_EventData = PointerEventData{Input::PointerPosition()};
        m_CachedResult = nullptr;
        for (const UIRaycastHit& hit : UI::RaycastAll(m_EventData.position)) {
            if (Button* button = hit.gameObject ? hit.gameObject->GetComponentInParent<Button>() : nullptr) {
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
