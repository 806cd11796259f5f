/*
 * Maps quality levels to concrete renderer settings and names, and picks a starting level from the
 * GL renderer's name. StartLevel asks two text tests, one for software rasterisers and one for
 * names that hide the device; a name that passes neither is taken for a real GPU.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace pz {

RenderQualitySettings RenderQuality::Settings(Level level) {
    switch (level) {
    case Level::Low:
        // No multisampling: the linear upscale of the smaller scene softens its edges instead. A
        // smaller shadow map suits the smaller scene.
        return {512, 1, 0, 0.5f, 2, false};
    case Level::Medium:
        // The omitted last field keeps its default, so Medium still draws highlights.
        return {1024, 4, 2, 1.0f, 4};
    case Level::High:
        break;
    }
    return {2048, 9, 4, 1.0f, 4};
}

const char* RenderQuality::Name(Level level) {
    switch (level) {
    case Level::Low:
        return "low";
    case Level::Medium:
        return "medium";
    case Level::High:
        break;
    }
    return "high";
}

std::optional<RenderQuality::Level> RenderQuality::Parse(std::string_view name) {
    // Compares against Name, so the spellings stay in one place. The match is exact: "High" gives
    // none.
    for (Level level : {Level::Low, Level::Medium, Level::High})
        if (name == Name(level))
            return level;
    return std::nullopt;
}

bool RenderQuality::IsSoftwareRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The unsigned char parameter matters: tolower is undefined for negative values, which plain
    // char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::string_view, 6> kSoftware{"llvmpipe", "softpipe", "swiftshader",
                                                               "software", "swrast",   "lavapipe"};
    // Searches inside the name, since drivers add versions and details around the word.
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

bool RenderQuality::IsHiddenRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto first = lower.find_first_not_of(" \t");
    if (first == std::string::npos)
        return true;
    // Trims both ends, so " WebGL " becomes "webgl".
    lower = lower.substr(first, lower.find_last_not_of(" \t") - first + 1);
    // The names browsers give in place of the device's.
    static constexpr std::array<std::string_view, 4> kGeneric{"webkit webgl", "mozilla", "webgl",
                                                              "generic renderer"};
    // The whole name must match: a longer one that merely contains "webgl" may still identify the
    // device.
    return std::find(kGeneric.begin(), kGeneric.end(), lower) != kGeneric.end();
}

RenderQuality::Level RenderQuality::StartLevel(std::string_view glRenderer) {
    if (IsSoftwareRenderer(glRenderer))
        return Level::Low;
    return IsHiddenRenderer(glRenderer) ? Level::Medium : Level::High;
}

} // namespace pz
