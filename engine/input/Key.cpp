#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace pz {
namespace {
constexpr std::array<const char*, 13> kNames{"",   "F1", "F2", "F3",  "F4",  "F5", "F6",
                                             "F7", "F8", "F9", "F10", "F11", "F12"};
} // namespace

Key KeyFromName(std::string_view name) {
    for (size_t i = 1; i < kNames.size(); ++i) {
        const std::string_view candidate = kNames[i];
        if (candidate.size() != name.size())
            continue;
        bool same = true;
        for (size_t c = 0; c < name.size() && same; ++c)
            same = std::toupper(static_cast<unsigned char>(name[c])) == candidate[c];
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
