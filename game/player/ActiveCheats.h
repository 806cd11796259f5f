#pragma once

#include <set>
#include <string>

namespace pz {

// The debug cheats switched on for this run; empty at start.
class ActiveCheats {
public:
    static bool IsEnabled(const std::string& cheat);
    // Adds (enabled) or removes the cheat's name.
    static void Enable(const std::string& cheat, bool enabled);
    static const std::set<std::string>& Set() { return s_Set; }
    static void Clear() { s_Set.clear(); }

private:
    static std::set<std::string> s_Set;
};

} // namespace pz
