/*
 * Keeps a shared list of canvas groups in registration order, newest at the back, so lookup and
 * removal both walk it from the back.
 */
#include "game/screens/ActiveMenu.h"

#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace pz {

void ActiveMenu::OnFirstStart() {
    if (!m_CanvasGroup)
        m_CanvasGroup = GetComponent<pz::CanvasGroup>();
    if (!m_CanvasGroup) {
        Log::Warning("ActiveMenu on " + GetGameObject().Name() +
                     " has no canvas group; it is not registered.");
        return;
    }
    s_CanvasGroups.push_back({m_CanvasGroup, this});
    m_Registered = true;
}

void ActiveMenu::OnDestroy() {
    if (!m_Registered)
        return;
    // The canvas may already read as gone in the same frame: find the entry by its menu.
    for (auto it = s_CanvasGroups.rbegin(); it != s_CanvasGroups.rend(); ++it) {
        if (it->menu == this) {
            // base() points one element past a reverse iterator, so the next one's base() is the
            // entry itself; the erase invalidates `it`, hence the break.
            s_CanvasGroups.erase(std::next(it).base());
            break;
        }
    }
    m_Registered = false;
}

CanvasGroup* ActiveMenu::CanvasGroup() {
    // Entries whose group is gone are passed over here, not removed; their menu's OnDestroy does
    // that.
    for (auto it = s_CanvasGroups.rbegin(); it != s_CanvasGroups.rend(); ++it)
        if (pz::CanvasGroup* group = it->group.Get())
            return group;
    return nullptr;
}

} // namespace pz
