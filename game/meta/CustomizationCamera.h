#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;

// On the customization menu's camera: resets the animator of the cat it looks at when the menu
// opens and again when it closes, so the model never keeps a half-played dance.
class CustomizationCamera final : public Component {
public:
    std::string TargetName;   // scene object to find when the camera starts
    std::string ResetTrigger; // trigger fired on the animator in the target's children

    // The target found at start, or null.
    GameObject* Target() const { return m_Target.Get(); }

protected:
    void OnFirstStart() override;
    void OnDestroy() override;

private:
    void FireReset() const;

    Ref<GameObject> m_Target;
};

} // namespace pz
