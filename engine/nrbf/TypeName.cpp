/*
 * Rewrites a type name so that the assembly text after each generic argument is gone while names,
 * brackets and array suffixes stay. SimplifyTypeName runs a one-use recursive descent parser whose
 * Type method calls itself for each generic argument, moving one shared position forward and
 * appending to one shared string.
 */
#include "engine/nrbf/TypeName.h"

namespace pz::nrbf {
namespace {

constexpr int MaxNesting = 8;

class NameParser {
public:
    explicit NameParser(std::string_view text) : m_Text(text) {}

    std::optional<std::string> Run() {
        std::string out;
        // Text left over after a complete name also fails, so a top-level "A, lib" is rejected at
        // its comma.
        if (!Type(out, 0) || m_Pos != m_Text.size())
            return std::nullopt;
        return out;
    }

private:
    bool At(char c) const { return m_Pos < m_Text.size() && m_Text[m_Pos] == c; }
    bool Eat(char c) {
        if (!At(c))
            return false;
        ++m_Pos;
        return true;
    }

    // name [ "[[" arg "]" { ",[" arg "]" } "]" ] { "[]" }
    bool Type(std::string& out, int depth) {
        const size_t start = m_Pos;
        while (m_Pos < m_Text.size() && m_Text[m_Pos] != '[' && m_Text[m_Pos] != ']' && m_Text[m_Pos] != ',')
            ++m_Pos;
        if (m_Pos == start)
            return false;
        out.append(m_Text.substr(start, m_Pos - start));
        // Two characters decide the case: "[[" opens generic arguments, while "[]" is left for the
        // suffix loop below.
        if (At('[') && m_Pos + 1 < m_Text.size() && m_Text[m_Pos + 1] == '[') {
            if (depth >= MaxNesting)
                return false;
            ++m_Pos;
            out += '[';
            // For "A[[B, x],[C]]" the first pass copies "[B]" and skips ", x", the comma then
            // starts a second pass, and the result is "A[[B],[C]]".
            do {
                if (!Eat('['))
                    return false;
                out += '[';
                if (!Type(out, depth + 1))
                    return false;
                if (Eat(',')) { // the argument's assembly, dropped
                    while (m_Pos < m_Text.size() && m_Text[m_Pos] != ']' && m_Text[m_Pos] != '[')
                        ++m_Pos;
                }
                if (!Eat(']'))
                    return false;
                out += ']';
            } while (Eat(',') && (out += ',', true));
            if (!Eat(']'))
                return false;
            out += ']';
        }
        while (At('[')) {
            ++m_Pos;
            if (!Eat(']'))
                return false;
            out += "[]";
        }
        return true;
    }

    std::string_view m_Text;
    size_t m_Pos = 0;
};

} // namespace

std::optional<std::string> SimplifyTypeName(std::string_view name) {
    return NameParser(name).Run();
}

} // namespace pz::nrbf
