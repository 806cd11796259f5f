/*
 * Holds the checks, output and scratch folders that the search commands lean on. Bad options come
 * back as a message or an exit code, so the caller decides when to stop.
 */
#include "app/SearchOptions.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include <CLI/CLI.hpp>

namespace pz::app {

std::string SearchOptions::Fault() const {
    if (tries < 1)
        return "--tries must be at least 1, not " + std::to_string(tries);
    if (plays < 1)
        return "--plays must be at least 1, not " + std::to_string(plays);
    // 0 passes, being the default that stands for every processor.
    if (jobs < 0)
        return "--jobs must be at least 1, not " + std::to_string(jobs);
    return {};
}

bool WriteResult(const std::string& path, const std::string& text) {
    if (path.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A file that did not open leaves the stream failed, and the flush brings out errors of
    // buffered writes, so both give false.
    return static_cast<bool>(out.flush());
}

std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv, const char* command) {
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for a help request too, with exit code 0; exit() then prints the help.
        if (e.get_exit_code() == 0)
            return cli.exit(e);
        return CommandError(command, e.what());
    }
    return std::nullopt;
}

int CommandError(const char* command, const std::string& message) {
    std::fprintf(stderr, "pawzolla %s: %s\n", command, message.c_str());
    return 2;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string ThisProgram(const char* argv0) {
    std::error_code ec;
    // With ec, a failed read gives an empty path instead of throwing.
    std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    return exe.empty() ? std::string(argv0) : exe;
}

std::string TempRoot() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

std::optional<std::filesystem::path> MakeWorkFolder(const std::string& name) {
    std::string pattern = TempRoot() + "/" + name + ".XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    if (!::mkdtemp(pattern.data()))
        return std::nullopt;
    return std::filesystem::path(pattern);
}

} // namespace pz::app
