#include "app/SearchOptions.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace pz::app {

std::string SearchOptions::Fault() const {
    if (tries < 1)
        return "--tries must be at least 1, not " + std::to_string(tries);
    if (plays < 1)
        return "--plays must be at least 1, not " + std::to_string(plays);
    if (jobs < 0)
        return "--jobs must be at least 1, not " + std::to_string(jobs);
    return {};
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
    std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    return exe.empty() ? std::string(argv0) : exe;
}

std::string TempRoot() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

std::optional<std::filesystem::path> MakeWorkFolder(const std::string& name) {
    std::string pattern = TempRoot() + "/" + name + ".XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return std::nullopt;
    return std::filesystem::path(pattern);
}

} // namespace pz::app
