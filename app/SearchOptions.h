#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace pz::app {

// What the commands that search by playing this program in child processes share
// (`pawzolla solve`, `pawzolla generate`): their common options and the small helpers both need.
struct SearchOptions {
    // The defaults of the command.
    SearchOptions(int defaultTries, int defaultPlays) : tries(defaultTries), plays(defaultPlays) {}

    std::string contentDir; // the folder that holds JSON/; empty: the built-in content
    std::string out;        // where the result goes; empty: standard output
    uint32_t seed = 1;
    int tries;
    int plays;
    int jobs = 0; // 0: every processor

    // The first of --tries, --plays and --jobs that is out of range, as its message; empty when
    // they all are fine.
    std::string Fault() const;
};

// Writes `text` to the file `path` (truncated), or to standard output when `path` is empty;
// false when it could not be written.
bool WriteResult(const std::string& path, const std::string& text);

// Parses the command line of `pawzolla <command>`; the exit code when the command ends here (0
// after its help, 2 with one line on bad options), none when it goes on.
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv, const char* command);

// Prints "pawzolla <command>: <message>" and returns 2, the exit code of bad input.
int CommandError(const char* command, const std::string& message);

// Seconds since `since`.
double Seconds(std::chrono::steady_clock::time_point since);

// The path of this very program, so that the children play the game it was built with;
// `argv0` when the system does not say.
std::string ThisProgram(const char* argv0);

// The folder for temporary files: TMPDIR, or /tmp.
std::string TempRoot();
// A new empty folder "<TempRoot>/<name>.XXXXXX"; none when it cannot be made.
std::optional<std::filesystem::path> MakeWorkFolder(const std::string& name);

} // namespace pz::app
