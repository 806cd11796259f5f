/*
 * Converts between keys and their names through one table indexed by the enum's value, so the
 * table's order must match the order of Key.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace pz {
namespace {
constexpr std::array<const char*, 17> kNames{"",    "F1",     "F2", "F3",    "F4",    "F5",
                                             "F6",  "F7",     "F8", "F9",    "F10",   "F11",
                                             "F12", "Escape", "P",  "Space", "Return"};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(kNames.size() == static_cast<size_t>(Key::Return) + 1, "a name for every key");
} // namespace

Key KeyFromName(std::string_view name) {
    // Index 0 belongs to Key::None and is skipped.
    for (size_t i = 1; i < kNames.size(); ++i) {
        const std::string_view candidate = kNames[i];
        if (candidate.size() != name.size())
            continue;
        bool same = true;
        // The casts matter: std::toupper is undefined for negative char values.
        for (size_t c = 0; c < name.size() && same; ++c)
            same = std::toupper(static_cast<unsigned char>(name[c])) ==
                   std::toupper(static_cast<unsigned char>(candidate[c]));
        if (same)
            return static_cast<Key>(i);
    }
    return Key::None;
}

const char* KeyName(Key key) {
    const auto index = static_cast<size_t>(key);
    return index < kNames.size() ? kNames[index] : "";
}

} // namespace pz
