#include "app/AppOptions.h"
#include "app/Commands.h"
#include "app/GameRunner.h"
#include "app/Generator.h"
#include "app/Solver.h"
#include "engine/core/Log.h"

#include <string_view>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The X session-bus library keeps one allocation for the process's life; it is not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif
#endif

int main(int argc, char** argv) {
    // The solver and the generator have options of their own, so they read their command lines.
    if (argc > 1 && std::string_view(argv[1]) == "solve")
        return pz::app::RunSolve(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "generate")
        return pz::app::RunGenerate(argc - 1, argv + 1);
    pz::app::AppOptions options;
    if (auto code = pz::app::ParseOptions(argc, argv, options))
        return *code;
    // The terminal is for people: warnings, errors and the level results, unless asked for all.
    if (options.verbose)
        pz::Log::SetConsoleLevel(pz::LogLevel::Info);
    if (!options.command.empty())
        return pz::app::RunCommand(options);
    return pz::app::RunGame(options);
}
