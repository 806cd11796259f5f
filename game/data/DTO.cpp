/*
 * Supplies the fallback Import and Export, which change nothing and only log a warning naming the
 * asset and its load mode.
 */
#include "game/data/DTO.h"

#include <string>

#include "engine/core/Log.h"

namespace pz::DTO {

const char* DTO::ModeName(Mode mode) {
    switch (mode) {
    case Mode::Editor:
        return "Editor";
    case Mode::Local:
        return "Local";
    case Mode::Network:
        return "Network";
    }
    // Reached only when mode holds a number outside the enumerators.
    return "Unknown";
}

void DTO::Import(bool) {
    Log::Warning("Undefined Import command for " + Name() + " in " + ModeName(m_LoadMode) + " mode.");
}

void DTO::Export(bool) {
    Log::Warning("Undefined Export command for " + Name() + " in " + ModeName(m_LoadMode) + " mode.");
}

} // namespace pz::DTO
