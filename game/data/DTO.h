#pragma once

#include "engine/core/Asset.h"

namespace pz::DTO {

// A settings asset that can be imported from or exported to its content source. The base
// operations only report that the asset does not define them.
class DTO : public pz::Asset {
public:
    enum class Mode { Editor = 0, Local = 1, Network = 2 };

    Mode m_LoadMode = Mode::Editor;

    // Logs "Undefined Import command for <name> in <mode> mode."
    virtual void Import(bool dirty);
    // Logs "Undefined Export command for <name> in <mode> mode."
    virtual void Export(bool all);

    static const char* ModeName(Mode mode);
};

} // namespace pz::DTO
