#pragma once

#include <ostream>
#include <string>

namespace pz {

// `pawzolla save dump FILE`: prints the save at `path` as JSON and returns 0; on a missing or
// damaged file prints one line saying why and returns 1.
int DumpSave(const std::string& path, std::ostream& out);

} // namespace pz
