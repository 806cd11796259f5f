#include "game/widgets/SyncToMainCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace pz {

void SyncToMainCamera::OnFirstStart() {
    const Camera* camera = Camera::Main();
    if (!camera) {
        Log::Warning("SyncToMainCamera on " + GetGameObject().Name() + ": no main camera to follow");
        return;
    }
    const Transform& from = camera->GetTransform();
    GetTransform().SetPosition(from.Position());
    GetTransform().SetRotation(Math::LookRotation(from.Forward(), from.Up()));
    // Only the main camera listens: the engine's listener is process-wide, so there is none here
    // to remove.
}

} // namespace pz
