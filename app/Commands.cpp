#include "app/Commands.h"

#include <cstdio>
#include <iostream>

#include "app/Solutions.h"
#include "content/Content.h"
#include "content/owners/OwnerContent.h"
#include "content/screens/ScreenContent.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/ContentChecker.h"
#include "game/meta/NotificationsCommand.h"
#include "game/player/SaveDump.h"

namespace pz::app {
namespace {
int Usage(const char* message) {
    std::fprintf(stderr, "pawzolla: %s (see --help)\n", message);
    return 2;
}
} // namespace

int RunCommand(const AppOptions& o) {
    const auto& c = o.command;
    if (c.size() == 3 && c[0] == "save" && c[1] == "dump")
        return DumpSave(c[2], std::cout);
    if (c.size() >= 2 && c.size() <= 3 && c[0] == "content" && c[1] == "check") {
        const std::string dir =
            c.size() == 3 ? c[2] : (o.contentDir.empty() ? Application::StreamingAssetsPath() : o.contentDir);
        // A folder that is not there is one line, not one per file it should hold.
        if (const auto fault = ContentFolderFault(dir, false)) {
            std::fprintf(stderr, "pawzolla: %s\n", fault->c_str());
            return 2;
        }
        // Template names are checked against the real registry, so the check sees what the game sees.
        Log::SetConsoleEnabled(false);
        Engine engine;
        content::RegisterAll();
        ContentCheckOptions options;
        options.TemplatesRegistered = true;
        options.ChestRoomChests = content::kChestRoomChests;
        options.OwnerWalk = content::OwnerWalk();
        int code = RunContentCheck(dir, std::cout, options);
        // Beside a source tree, every level must have a recorded win or a reason it has none.
        if (const int unsolved = Solutions::Check(dir, std::cout); unsolved > 0) {
            std::cout << "Content check failed: " << unsolved << " level"
                      << (unsolved == 1 ? " has" : "s have") << " no recorded solution.\n";
            code = 1;
        }
        // And on the designed difficulty curve, as the recorded solutions measure it.
        if (const int off = Solutions::CheckDifficulty(dir, std::cout); off > 0) {
            std::cout << "Content check failed: " << off << " fault" << (off == 1 ? "" : "s")
                      << " of the difficulty curve.\n";
            code = 1;
        }
        Log::SetConsoleEnabled(true);
        return code;
    }
    if (c.size() == 1 && c[0] == "notifications")
        return ListNotifications(o.dataDir.empty() ? DefaultDataDir() : o.dataDir, std::cout);
    if (!c.empty() && c[0] == "save")
        return Usage("usage: pawzolla save dump FILE");
    if (!c.empty() && c[0] == "content")
        return Usage("usage: pawzolla content check [DIR]");
    return Usage(("unknown command '" + c.front() + "'").c_str());
}

} // namespace pz::app
