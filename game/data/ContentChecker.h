#pragma once

#include <ostream>
#include <string>

namespace pz {

struct ContentCheckOptions {
    // Check template names against the resource registry (the content is registered) instead of
    // the list in the designers' guide.
    bool TemplatesRegistered = false;
    // The guide whose ```templates block lists the names content may use ("prop Mug", ...).
    std::string GuidePath = PAWZOLLA_SOURCE_DIR "/docs/designers-guide.md";
};

// Checks the level content under contentDir (the folder holding JSON/): the progression's
// packs, each pack's location and levels, at most 10 stars a level, three stars on the
// first-time level, two packs for a looping game, and the template and room names content uses.
// Prints one line per fault naming the file and record, or one summary line when there is none.
// Returns 1 when there is any fault, else 0.
int RunContentCheck(const std::string& contentDir, std::ostream& out);
int RunContentCheck(const std::string& contentDir, std::ostream& out, const ContentCheckOptions& options);

} // namespace pz
