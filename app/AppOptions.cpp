/*
 * Turns the command line into an AppOptions and checks what can be checked before the game boots.
 * ParseOptions lets CLI11 fill most fields directly, while the stop options and the screen size
 * arrive as text that small strict parsers turn into bounded numbers. It returns an exit code when
 * the process should stop and no value when it may go on; the options may be half filled when a
 * code comes back. DefaultDataDir and ContentFolderFault stand apart from the parsing and serve
 * the later step that needs the folders.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/core/FileUtil.h"
#include "engine/core/TextEscape.h"
#include "engine/core/Time.h"
#include "engine/services/HttpUrl.h"
#include "game/player/Counter.h"

namespace pz::app {
namespace {
// Bounds of the stop options: far beyond any test or bot run (about 190 and 115 days of game
// time), near enough that a typo cannot turn into a run that never ends.
constexpr uint64_t kMaxFrames = 1'000'000'000;
constexpr double kMaxSeconds = 10'000'000;

// Returns the exit code as well as printing, so a check can refuse in one return statement.
// Sub-commands use the same 2 for wrong usage.
int Reject(const std::string& message) {
    std::fprintf(stderr, "pawzolla: %s\n", message.c_str());
    return 2;
}

// from_chars takes no leading space or plus sign, and no minus for an unsigned type, so -1 is
// refused rather than wrapped round. The whole text must be used up: 60 gives 60, but 60s stops at
// the s and gives no value. A number too large for uint64_t comes back as an error in ec.
std::optional<uint64_t> ParseFrames(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value > kMaxFrames)
        return std::nullopt;
    return value;
}

// Fractions and exponents count, so 2.5 and 1e3 (1000 seconds) both pass. from_chars also reads
// inf and nan, and nan would slip past both range comparisons, hence the isfinite test.
std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 ||
        value > kMaxSeconds)
        return std::nullopt;
    return value;
}
// Screens from a small watch to a large monitor at double density.
constexpr int kMinScreenSide = 64;
constexpr int kMaxScreenSide = 8192;

// "WxH" in whole pixels, each side within the bounds above.
bool ParseScreen(const std::string& text, int& width, int& height) {
    // The first x splits the text: 720x1280 gives 720 and 1280, while 720x1280x2 leaves 1280x2 for
    // the height, which stops at the second x and fails. A missing side, as in 720x, fails too.
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const auto side = [](const char* begin, const char* end, int& out) {
        const auto [ptr, ec] = std::from_chars(begin, end, out);
        return begin != end && ec == std::errc() && ptr == end && out >= kMinScreenSide &&
               out <= kMaxScreenSide;
    };
    // The width is written before the height is looked at, so after a false return either may
    // already have changed and neither may be used.
    return side(text.data(), text.data() + x, width) &&
           side(text.data() + x + 1, text.data() + text.size(), height);
}
} // namespace

// A variable that is set but empty counts as unset; otherwise the folder would land at the root of
// the file system. With neither variable the result is relative to the current directory.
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
               "  pawzolla generate --mode M --location L --target D   propose, solve and measure a level\n"
               "  pawzolla notifications          list pending local notifications (with --data-dir)");
    cli.add_flag("--headless", o.headless, "no window and no audio device; a fixed frame rate");
    cli.add_flag("--verbose", o.verbose,
                 "show every log line on the terminal (default: warnings, errors and a line per level "
                 "result; the event log and the F1 console have every line)");
    cli.add_option("--data-dir", o.dataDir, "persistent data folder: save file, preferences, analytics");
    cli.add_option("--content", o.contentDir, "the folder that holds JSON/ (default: the built-in content)");
    cli.add_option("--seed", o.seed, "seed of the shared random generator");
    cli.add_option("--level", o.level, "play from raw level N (a development aid)")->type_name("N");
    cli.add_option("--scene", o.scene, "open one scene by name instead of booting (a development aid)");
    // Bound as text, not as numbers, so that the parsers above decide on the range and the refusal
    // can quote what was typed. CLI11 keeps references to these strings, so they must live until
    // the parse is over.
    std::string framesText, secondsText;
    auto* frames =
        cli.add_option("--frames", framesText, "stop after N frames (0 to 1000000000)")->type_name("N");
    auto* seconds =
        cli.add_option("--seconds", secondsText, "stop after S seconds of game time (0 to 10000000)")
            ->type_name("S");
    // Giving both limits is a parse error, so a run has one stop condition of this kind at most.
    frames->excludes(seconds);
    std::string killText;
    auto* kill = cli.add_option("--kill-at-frame", killText,
                                "end the process with SIGKILL after frame N, as a crash would: nothing is "
                                "saved or flushed (for tests of what a crash leaves on disk)")
                     ->type_name("N");
    cli.add_option("--clock", o.clock, "start the wall clock at this local time (ISO 8601)");
    cli.add_option("--input", o.inputScript, "scripted pointer input (see README)")->check(CLI::ExistingFile);
    cli.add_option("--events", o.eventsFile, "write the event log (JSON lines) to FILE");
    cli.add_option("--remote-config", o.remoteConfig, "remote configuration values, key to string (JSON)")
        ->check(CLI::ExistingFile);
    cli.add_option("--screenshot", o.screenshot, "save the last frame as PNG");
    std::string screenText;
    auto* screen =
        cli.add_option("--screen", screenText,
                       "the game's screen in pixels, headless and with --input (default 720x1280); "
                       "a window's first size otherwise")
            ->type_name("WxH");
    cli.add_option("--consent", o.consent,
                   "accept|refuse: answer the consent window for a run without a person (headless and "
                   "scripted runs accept unless told); ask: leave it to the player (or a script's taps)")
        ->check(CLI::IsMember({"accept", "refuse", "ask"}));
    cli.add_option("--quality", o.quality,
                   "low|medium|high|auto: the drawing's quality (default auto: from the GL renderer, "
                   "lowered when frames run long)")
        ->check(CLI::IsMember({"low", "medium", "high", "auto"}));
    cli.add_option("--collector", o.collector,
                   "where analytics and attribution batches are sent (http://...)")
        ->type_name("URL");
    // A positional vector gathers the words that belong to no option, in order: save dump FILE
    // becomes three entries. RunCommand checks their number and meaning.
    cli.add_option("command", o.command, "save dump FILE | content check [DIR] | notifications");
    try {
        // Success is itself a ParseError in CLI11, so its handler has to come first; the other way
        // round, --help would be reported as a mistake with exit code 2.
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) { // --help
        // A returned 0 still tells the caller to stop; only an empty optional lets the run go on.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return Reject(std::string(e.what()) + " (see --help)");
    }
    // Checked here, before anything boots: a bad stop option would otherwise run for ever.
    if (frames->count() > 0) {
        // The count tells an option that was given from one left out, so an empty text is refused
        // instead of being taken as no limit. Zero is allowed: the run tests its limit before each
        // frame and so stops before the first.
        o.frames = ParseFrames(framesText);
        if (!o.frames)
            return Reject("--frames wants a whole number of frames from 0 to " + std::to_string(kMaxFrames) +
                          ", not '" + framesText + "'");
    }
    if (kill->count() > 0) {
        // The run tests this before its ordinary stop conditions, so with both --frames and
        // --kill-at-frame at 100 the process is killed rather than ended normally.
        o.killAtFrame = ParseFrames(killText);
        if (!o.killAtFrame)
            return Reject("--kill-at-frame wants a whole number of frames from 0 to " +
                          std::to_string(kMaxFrames) + ", not '" + killText + "'");
    }
    if (seconds->count() > 0) {
        o.seconds = ParseSeconds(secondsText);
        // The bound is cast because to_string of a double would print 10000000.000000.
        if (!o.seconds)
            return Reject("--seconds wants a number of seconds from 0 to " +
                          std::to_string(static_cast<uint64_t>(kMaxSeconds)) + ", not '" + secondsText + "'");
    }
    // A raw level counts from 0; one past the progression loops round, as the game plays it, up to
    // the bound every saved counter keeps.
    if (o.level && (*o.level < 0 || *o.level > Counter::Max))
        return Reject("--level wants a raw level from 0 to " + std::to_string(Counter::Max) + ", not " +
                      std::to_string(*o.level));
    // The count test comes first: without it, the empty text of an absent option would fail to
    // parse and refuse the run.
    if (screen->count() > 0 && !ParseScreen(screenText, o.screenWidth, o.screenHeight))
        return Reject("--screen wants WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinScreenSide) +
                      " to " + std::to_string(kMaxScreenSide) + ", e.g. 720x1280, not '" + screenText + "'");
    if (!o.collector.empty()) {
        std::string why;
        if (!HttpUrl::Parse(o.collector, &why))
            return Reject(
                "--collector wants a http:// or https:// URL with a host and a port from 1 to 65535; '" +
                EscapeForLog(o.collector, 120) + "' " + why);
    }
    // Only needed to satisfy the call: the value is dropped here, and RunGame parses the same text
    // again to set the clock.
    int64_t ticks = 0;
    if (!o.clock.empty() && !WallClock::ParseIso8601(o.clock.c_str(), ticks))
        return Reject("--clock wants a local time in ISO 8601 that exists, e.g. 2026-12-23T09:30:00, not '" +
                      o.clock + "'");
    return std::nullopt;
}

std::optional<std::string> ContentFolderFault(const std::string& dir, bool readFiles) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    // False both for a missing path and for one whose status could not be read; ec tells which,
    // and ENOENT's text fills in should ec be empty.
    if (!fs::exists(status))
        return "cannot read content folder '" + dir +
               "': " + (ec ? ec.message() : std::string(std::strerror(ENOENT)));
    if (!fs::is_directory(status))
        return "'" + dir + "' is not a folder";
    const fs::path json = fs::path(dir) / "JSON";
    const fs::file_status jsonStatus = fs::status(json, ec);
    // A missing JSON folder can set ec as well. It is let through here so that it gets the plainer
    // message below, and only other failures, such as a denied permission, are reported with the
    // system's text.
    if (ec && jsonStatus.type() != fs::file_type::not_found)
        return "cannot read content folder '" + dir + "': " + ec.message();
    if (!fs::is_directory(jsonStatus))
        return "'" + dir + "' holds no JSON/ folder";
    if (!readFiles)
        return std::nullopt;
    fs::directory_iterator it(json, ec);
    if (ec)
        return "cannot read content folder '" + json.string() + "': " + ec.message();
    // A failed increment turns the iterator into the end iterator, so the loop stops just as it
    // does after the last entry; the test of ec after the loop tells the two apart.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // Other files are ignored, and the iterator does not descend into subfolders. The
        // comparison is case-sensitive, so Levels.JSON would be skipped.
        if (it->path().extension() != ".json")
            continue;
        std::string error;
        if (!FileUtil::ReadAll(it->path().string(), &error))
            return "cannot read content file " + error;
    }
    if (ec)
        return "cannot read content folder '" + json.string() + "': " + ec.message();
    return std::nullopt;
}

} // namespace pz::app
