#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class CanvasGroup;
class GameObject;

// The badge on the menu's objectives button: shown while an objective on the panel can be
// claimed. With HideUntilFirstAvailable the button itself stays hidden until the first time one
// can (the feature is then unlocked in the player record, and saved). Checks when it starts and
// every frame. Main thread only.
class ObjectiveAlert final : public Component {
public:
    // Editor values.
    Ref<CanvasGroup> m_AlertCanvas; // the badge; alpha 1 when an alert is due, else 0
    bool HideUntilFirstAvailable = false;
    Ref<GameObject> m_WidgetRoot; // the button; must not hold this component

    // Whether the panel holds a complete objective: slots 0, 1, 2 ... while each is filled.
    static bool IsAlertDue();
    // The badge is up: widget root present and active in the hierarchy, alert alpha exactly 1.
    bool IsDisplayingAlert() const;

protected:
    void OnFirstStart() override;
    void Update() override;

private:
    void Refresh();
};

} // namespace pz
