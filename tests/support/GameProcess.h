#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace pz::test {

// Runs the built executable with `args` through the shell, its standard error folded into the
// output, and fails the test unless it exits with 0. `withoutDisplay` clears the display
// variables, for a run that must not find a window even on a developer's desktop.
inline std::string RunPawzolla(const std::string& args, bool withoutDisplay = false) {
    const std::string env = withoutDisplay ? "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " : "";
    std::FILE* pipe =
        ::popen((env + std::string(PAWZOLLA_BINARY_DIR) + "/pawzolla " + args + " 2>&1").c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (size_t n = pipe ? std::fread(buffer, 1, sizeof buffer, pipe) : 0)
        output.append(buffer, n);
    const int status = pipe ? ::pclose(pipe) : -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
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
