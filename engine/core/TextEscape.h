#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pz {

// Text read from a file or a stream, made safe to print in a log line, an error message or a
// terminal: printable ASCII and well-formed UTF-8 pass as they are; control characters (C0, DEL,
// C1), the line and paragraph separators, the bidirectional overrides, bytes that are not UTF-8
// and the backslash itself become escapes ("\x1B", "\u202E", "\\"), so one line stays one line
// and nothing the file holds can drive the terminal. Past `maxBytes` of input the rest is cut
// and its length noted.
std::string EscapeForLog(std::string_view text, size_t maxBytes = 256);

} // namespace pz
