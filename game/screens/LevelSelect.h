#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class Dropdown;

// A debug selector of the first pass of levels: it fills its drop-down list with the level
// identifiers once the list is shown, then retires its own object; choosing a level starts it at
// once. Main thread.
class LevelSelect final : public Component {
public:
    Ref<Dropdown> m_LevelSelector;

    // Bound to the list: plays the chosen level from a fresh attempt.
    void OnValueChanged(int index);
    bool Initialized() const { return m_Initialized; }

protected:
    void Update() override; // until initialised

private:
    int m_CachedValue = 0;
    bool m_Initialized = false;
};

} // namespace pz
