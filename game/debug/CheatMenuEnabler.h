#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class CanvasGroup;

// Shows or hides the cheat panel it sits on through the panel's canvas group. The panel starts
// hidden; nothing in the game itself shows it.
class CheatMenuEnabler final : public Component {
public:
    // Names the panel (set by the scene content).
    std::string CheatID;

    // Shown: alpha 1 and interactable; hidden: alpha 0 and not interactable.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_Enabled; }

protected:
    // When first started: takes the canvas group on its object and hides the panel.
    void OnFirstStart() override;

private:
    Ref<CanvasGroup> m_CanvasGroup;
    bool m_Enabled = false;
};

} // namespace pz
