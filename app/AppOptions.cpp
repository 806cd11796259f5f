#include "app/AppOptions.h"

#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

namespace pz::app {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/pawzolla";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/pawzolla";
    return "pawzolla-data";
}

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"Pawzolla: shove the props off the table, collect every star before the owner is home."};
    cli.footer("Commands:\n  pawzolla save dump FILE         print a save file as JSON\n"
               "  pawzolla content check [DIR]    validate the content; exit 1 with one line per fault\n"
               "  pawzolla solve --level N        search for and record a winning input (solve --help)\n"
               "  pawzolla notifications          list pending local notifications (with --data-dir)");
    cli.add_flag("--headless", o.headless, "no window and no audio device; a fixed frame rate");
    cli.add_option("--data-dir", o.dataDir, "persistent data folder: save file, preferences, analytics");
    cli.add_option("--content", o.contentDir, "the folder that holds JSON/ (default: the built-in content)");
    cli.add_option("--seed", o.seed, "seed of the shared random generator");
    cli.add_option("--level", o.level, "play from raw level N (a development aid)");
    cli.add_option("--scene", o.scene, "open one scene by name instead of booting (a development aid)");
    auto* frames = cli.add_option("--frames", o.frames, "stop after N frames");
    auto* seconds = cli.add_option("--seconds", o.seconds, "stop after S seconds of game time");
    frames->excludes(seconds);
    cli.add_option("--clock", o.clock, "start the wall clock at this local time (ISO 8601)");
    cli.add_option("--input", o.inputScript, "scripted pointer input (see README)")->check(CLI::ExistingFile);
    cli.add_option("--events", o.eventsFile, "write the event log (JSON lines) to FILE");
    cli.add_option("--remote-config", o.remoteConfig, "remote configuration values, key to string (JSON)")
        ->check(CLI::ExistingFile);
    cli.add_option("--screenshot", o.screenshot, "save the last frame as PNG");
    cli.add_option("command", o.command, "save dump FILE | content check [DIR] | notifications");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

} // namespace pz::app
