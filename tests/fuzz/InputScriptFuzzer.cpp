// libFuzzer target: the input-script parser on arbitrary text. Besides crashes and sanitizer
// reports it checks what the parser promises the player of a script: times are finite and never
// negative, a drag never ends before it starts, coordinates are finite and resolve to finite
// pixels, and every kept command names a line of the text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pz::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pz::InputScript script = pz::InputScript::Parse(text, "fuzz");
    (void)pz::InputScript::ExtraArgs(text);

    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    int previous = 0;
    for (const pz::InputScript::Command& c : script.Commands()) {
        if (!std::isfinite(c.time) || c.time < 0 || c.line < 1 || c.line > lines || c.line < previous)
            std::abort();
        previous = c.line;
        if (c.kind == pz::InputScript::Command::Kind::Drag &&
            !(c.endTime >= c.time && std::isfinite(c.endTime)))
            std::abort();
        for (const pz::InputScript::Coordinate& k : {c.x, c.y, c.x1, c.y1})
            if (!std::isfinite(k.value) || !std::isfinite(k.Resolve(1280)))
                std::abort();
    }
    if (const auto end = script.EndTime(); end && !(std::isfinite(*end) && *end >= 0))
        std::abort();
    return 0;
}
