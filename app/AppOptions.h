#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pz::app {

// Everything the command line can ask for.
struct AppOptions {
    bool headless = false;
    bool verbose = false;   // the terminal shows every log line, not only warnings and errors
    std::string dataDir;    // empty: the user's data folder
    std::string contentDir; // empty: the built-in content
    uint32_t seed = 1;
    std::optional<int> level; // play from this raw level
    std::string scene;        // open one scene instead of booting
    std::optional<uint64_t> frames;
    std::optional<uint64_t> killAtFrame; // the process kills itself after this frame (tests of crashes)
    std::optional<double> seconds;
    std::string clock; // ISO 8601 local time
    std::string inputScript;
    std::string eventsFile;
    std::string remoteConfig;
    std::string screenshot;
    // --screen WxH: the game's screen headless and with a script, the window's first size
    // otherwise; 0 x 0 keeps the defaults.
    int screenWidth = 0;
    int screenHeight = 0;
    std::string consent; // "accept", "refuse", "ask" or empty: how a person-less run answers the consent window
    std::string quality = "auto"; // drawing: "low", "medium", "high" or "auto" (window runs only)
    std::string collector;        // analytics and attribution batches go here; empty: the setting's
    // Sub-commands: "save dump FILE", "content check [DIR]", "notifications".
    std::vector<std::string> command;
};

// Parses argv; returns an exit code to stop with (0 for --help) or no value to run.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);

// The folder for saves and preferences when none is given.
std::string DefaultDataDir();

// Why `dir` cannot serve as the content (the folder holding JSON/), in one line to print after
// "pawzolla: "; no value when it can. With `readFiles`, every file of JSON/ must also read.
std::optional<std::string> ContentFolderFault(const std::string& dir, bool readFiles);

} // namespace pz::app
