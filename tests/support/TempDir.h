#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace pz::test {

// A scratch folder of this test process: test programs run side by side (and CI beside a
// developer's own run), so per-test names alone could collide. Removed when the process exits.
inline std::filesystem::path TempRoot() {
    // Leaked on purpose: the exit handler runs after static destructors would have freed it.
    static const std::string* root = [] {
        auto* path = new std::string(
            (std::filesystem::temp_directory_path() / ("pawzolla-tests-" + std::to_string(::getpid())))
                .string());
        std::filesystem::create_directories(*path);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*root, ec);
        });
        return path;
    }();
    return *root;
}

} // namespace pz::test
