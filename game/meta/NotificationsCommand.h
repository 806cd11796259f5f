#pragma once

#include <ostream>
#include <string>

namespace pz {

// `pawzolla notifications --data-dir DIR`: lists the notifications pending in a data folder,
// soonest first, as a tab-separated table with a header line. Returns the exit code: 0, or 1
// (with a logged error) when the folder is missing or its notification file is damaged.
int ListNotifications(const std::string& dataDir, std::ostream& out);

} // namespace pz
