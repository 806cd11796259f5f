#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class CanvasGroup;

// The registry of the menus in front: each menu's canvas registers when it starts and leaves
// when destroyed. The newest one that still exists takes the input; a screen pushed over it
// hands that canvas to the flow to hide (Gameflow::PushScreen). Main thread.
class ActiveMenu final : public Component {
public:
    Ref<CanvasGroup> m_CanvasGroup; // taken from the menu's object when empty

    // The most recently registered menu's canvas group that still exists, or null.
    static CanvasGroup* CanvasGroup();
    static size_t Count() { return s_CanvasGroups.size(); }
    static void ResetForTests() { s_CanvasGroups.clear(); }

protected:
    void OnFirstStart() override;
    void OnDestroy() override;

private:
    struct Entry {
        Ref<pz::CanvasGroup> group;
        const ActiveMenu* menu = nullptr; // who registered it, to find it once the group is gone
    };
    static inline std::vector<Entry> s_CanvasGroups;
    bool m_Registered = false;
};

} // namespace pz
