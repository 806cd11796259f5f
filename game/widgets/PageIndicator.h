#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class Template;
class ToggleGroup;

// A row of notches, one per page, built from a notch template; the notch of the current page is
// the selected member of their radio group. Main thread.
class PageIndicator final : public Component {
public:
    // Editor values.
    const Template* NotchTemplate = nullptr; // one notch: an object with a ToggleGroup
    bool m_DisplaySinglePageNotch = false;   // a notch even for a single page

    // Clears the notches, then builds `count` of them named "PageIndicator_<i>", each grouped with
    // the others. Nothing for 0 or fewer pages, nor for 1 unless m_DisplaySinglePageNotch.
    void InitDisplay(int count);
    // Selects notch `index`; an index past the last notch changes nothing.
    void SetValue(int index);
    // Destroys every notch, last first.
    void ClearNotches();

    const std::vector<Ref<ToggleGroup>>& Notches() const { return m_Spawned; }

protected:
    void OnDisable() override; // clears the notches

private:
    std::vector<Ref<ToggleGroup>> m_Spawned;
};

} // namespace pz
