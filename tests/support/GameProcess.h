#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ChildProcess.h"

namespace pz::test {

// The longest one run of a program may take in a test: far beyond the slowest case under the
// sanitizers on a loaded machine, and below CTest's own limit, so that a run that would never end
// fails its case with the command instead of hanging the suite.
inline constexpr int kRunLimitSeconds = 240;

// Runs `command` through the shell, its standard error folded into `output`, killed with all it
// started after kRunLimitSeconds (which fails the case with a message). The exit code as the shell
// gives it (128 + the signal for a program a signal ended); -1 when it did not exit.
inline int RunBounded(const std::string& command, std::string* output = nullptr) {
    const pz::app::ChildResult run = pz::app::RunChild({"/bin/sh", "-c", command + " 2>&1"},
                                                       {.output = pz::app::ChildProcess::Output::Capture,
                                                        .limitSeconds = kRunLimitSeconds,
                                                        .ownGroup = true});
    if (run.end == pz::app::ChildResult::End::NotStarted)
        ADD_FAILURE() << "cannot start: " << command << ": " << run.error;
    if (run.end == pz::app::ChildResult::End::TimedOut)
        ADD_FAILURE() << "did not end within " << kRunLimitSeconds << " s: " << command << "\n" << run.output;
    if (output)
        *output = run.output;
    return run.ExitCode();
}

// The command line of the built executable with `args`; `prefix` goes before it (setpriv ...).
// `withoutDisplay` clears the display variables, for a run that must not find a window even on
// a developer's desktop.
inline std::string PawzollaCommand(const std::string& args, bool withoutDisplay = false,
                                   const std::string& prefix = "") {
    const std::string env = withoutDisplay ? "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " : "";
    return env + prefix + (prefix.empty() ? "" : " ") + std::string(PAWZOLLA_BINARY_DIR) + "/pawzolla " +
           args;
}

// Runs the built executable with `args` (bounded, as RunBounded) and fails the test unless it
// exits with 0; its output.
inline std::string RunPawzolla(const std::string& args, bool withoutDisplay = false) {
    std::string output;
    const int code = RunBounded(PawzollaCommand(args, withoutDisplay), &output);
    EXPECT_EQ(code, 0) << output;
    return output;
}

// The lines of an event log, parsed.
inline std::vector<nlohmann::json> ReadEventLog(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

} // namespace pz::test
