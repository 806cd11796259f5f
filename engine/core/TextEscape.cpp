#include "engine/core/TextEscape.h"

#include <algorithm>
#include <cstdint>

namespace pz {
namespace {

const char* const Hex = "0123456789ABCDEF";

void HexByte(std::string& out, unsigned char b) {
    out += "\\x";
    out += Hex[b >> 4];
    out += Hex[b & 0xF];
}

void CodePoint(std::string& out, uint32_t cp) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += Hex[(cp >> shift) & 0xF];
}

// Length of the well-formed UTF-8 sequence at `text[i]` (2 to 4) and its code point, or 0 when
// the bytes there are not one (overlong forms, surrogates and code points past U+10FFFF too).
size_t Sequence(std::string_view text, size_t i, uint32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    size_t n;
    uint32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, cp = b0 & 0x1Fu, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, cp = b0 & 0x0Fu, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, cp = b0 & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - i < n)
        return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Characters that are well-formed but change how a terminal shows the rest of the line.
bool Disruptive(uint32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F || cp == 0x061C || cp == 0xFEFF;
}

} // namespace

std::string EscapeForLog(std::string_view text, size_t maxBytes) {
    size_t cut = std::min(maxBytes, text.size());
    // Cut before a character, not inside one.
    for (int back = 0;
         back < 3 && cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80;
         ++back)
        --cut;
    const std::string_view shown = text.substr(0, cut);
    std::string out;
    out.reserve(shown.size() + 16);
    for (size_t i = 0; i < shown.size();) {
        const auto b = static_cast<unsigned char>(shown[i]);
        if (b >= 0x20 && b < 0x7F) {
            if (b == '\\')
                out += '\\';
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        uint32_t cp = 0;
        const size_t n = b >= 0x80 ? Sequence(shown, i, cp) : 0;
        if (n == 0) {
            HexByte(out, b);
            ++i;
        } else if (Disruptive(cp)) {
            CodePoint(out, cp);
            i += n;
        } else {
            out.append(shown.substr(i, n));
            i += n;
        }
    }
    if (text.size() > shown.size())
        out += "...(" + std::to_string(text.size() - shown.size()) + " more bytes)";
    return out;
}

} // namespace pz
