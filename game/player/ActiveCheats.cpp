/*
 * Keeps the names of enabled cheats in one static set, so enabling twice or disabling an absent
 * name changes nothing.
 */
#include "game/player/ActiveCheats.h"

namespace pz {

std::set<std::string> ActiveCheats::s_Set;

bool ActiveCheats::IsEnabled(const std::string& cheat) {
    return s_Set.count(cheat) > 0;
}

void ActiveCheats::Enable(const std::string& cheat, bool enabled) {
    if (enabled)
        s_Set.insert(cheat);
    else
        s_Set.erase(cheat);
}

} // namespace pz
