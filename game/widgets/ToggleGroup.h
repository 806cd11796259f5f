#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;

// One member of a radio group (a page notch, a tab): pressing it shows its ActiveState and hides
// every other member's. Main thread.
class ToggleGroup final : public Component {
public:
    // Editor values.
    Ref<GameObject> ActiveState;                // shown while this member is selected
    bool Default = false;                       // selected when the group first shows, unless pressed
    std::vector<Ref<ToggleGroup>> OtherToggles; // the rest of the group

    // Selects this member (bound to its button; the page indicator and tabs call it too).
    void OnPress();
    bool Updated() const { return m_Updated; }
    bool Selected() const;

protected:
    void OnFirstStart() override; // the default member shows itself unless another was pressed

private:
    void SetActiveState(bool on);
    bool m_Updated = false;
};

} // namespace pz
