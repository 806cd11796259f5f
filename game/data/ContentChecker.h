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
    // With the content registered: the chests of the chest room, whose prize table (the
    // registered "GameSettings") is checked against them; 0 checks the amounts alone.
    int ChestRoomChests = 0;
};

// Checks the content under contentDir (the folder holding JSON/) with the rules the game's loader
// applies (LevelContent, the record readers, the customization pages), then the template, room
// and palette names the content uses. Prints one line per fault naming the file, the record and
// the field, or one summary line when there is none. Returns 1 when there is any fault, else 0.
int RunContentCheck(const std::string& contentDir, std::ostream& out);
int RunContentCheck(const std::string& contentDir, std::ostream& out, const ContentCheckOptions& options);

} // namespace pz
