#pragma once

#include <string_view>

namespace pz {

// The keyboard keys the engine reports: the function keys that development tools bind, and the
// few keys the game reads on a desktop (pause, confirm). Other keys are not reported; the game
// itself is played with the pointer alone.
enum class Key { None, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Escape, P, Space, Return };

// "F1" .. "F12", "Escape", "P", "Space", "Return" (any case) to a key; Key::None for any other
// name.
Key KeyFromName(std::string_view name);
// The key's name as KeyFromName reads it; "" for Key::None.
const char* KeyName(Key key);

} // namespace pz
