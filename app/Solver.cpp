/*
 * Finds an input script that wins a level by trying many, or measures how forgiving a recorded one
 * is. RunSolve checks the options, loads the levels, makes a working folder and hands a Solver the
 * TryRunner that plays scripts there. In a search, candidates come in batches from the SolvePlan,
 * are turned into script text, played by child processes and reported back with their outcomes, so
 * that the plan can draw the next batch from them. The first batch with a win ends the search; its
 * win with the fewest drags is shortened, checked, written and then replayed with a player's
 * errors. A measurement skips the search and shares only that last step, after one exact replay.
 */
#include "app/Solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/ChildProcess.h"
#include "app/ProgressLine.h"
#include "app/SearchOptions.h"
#include "app/Solutions.h"
#include "app/SolvePlan.h"
#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/data/JsonFields.h"

namespace pz::app {

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Scripts generated and played together; fixed, so a seed gives the same search on any machine.
constexpr size_t kBatch = 32;
// A play that has not ended after this long has hung; it is killed and counts as lost.
constexpr double kTryWallLimit = 120.0;

// The plays are of the winning script with a typical player's imprecision, for the difficulty.
struct SolveOptions : SearchOptions {
    // The default tries and plays; the help texts of --tries and --plays repeat both numbers, so
    // change them together.
    SolveOptions() : SearchOptions(2000, 48) {}
    // Stays -1 until --level is given; RunSolve refuses a negative level once --list has been
    // dealt with.
    int level = -1;
    // A recorded solution to measure instead of searching.
    std::string measure;
};

int Error(const std::string& message) {
    return CommandError("solve", message);
}

// Plays scripts in child processes of this program, up to `jobs` at once.
class TryRunner {
public:
    // The folder must exist for as long as the runner is used, which neither makes nor deletes it.
    // jobs must be at least 1: with 0, Run would start no child and never end.
    TryRunner(std::vector<std::string> baseArgs, fs::path dir, int jobs)
        : m_BaseArgs(std::move(baseArgs)), m_Dir(std::move(dir)), m_Jobs(jobs) {}

    // Plays each script (end: its last second) and reads back what it did.
    void Run(const std::vector<std::string>& scripts, double end, std::vector<TryOutcome>& outcomes) {
        // Children end in any order, so each keeps the index of its script, which is also its
        // place in outcomes.
        struct Running {
            std::unique_ptr<ChildProcess> child;
            size_t index;
            fs::path base;
        };
        // Every place starts as a default outcome, and a script whose child does not start or is
        // killed keeps it. The result therefore has one entry per script, whatever happens to the
        // plays.
        outcomes.assign(scripts.size(), TryOutcome{});
        std::vector<Running> running;
        size_t next = 0;
        // Each round fills the free places and then collects the children that have ended. It goes
        // on after the last script has started, until the last child is collected.
        while (next < scripts.size() || !running.empty()) {
            while (next < scripts.size() && static_cast<int>(running.size()) < m_Jobs) {
                // The serial number runs on across calls of Run, so no two plays of one runner
                // share a file name.
                const fs::path base = m_Dir / ("try-" + std::to_string(m_Serial++));
                // The stream is a temporary, closed at the end of this statement; the script is
                // thus complete on disk before the child starts.
                std::ofstream(base.string() + ".input") << scripts[next];
                auto child = std::make_unique<ChildProcess>(
                    Args(base, end), ChildProcess::Options{.limitSeconds = kTryWallLimit});
                // A child that could not be started is already over at the first Poll. It is not
                // tracked, and its input file stays until RunSolve removes the whole folder.
                const bool failed = child->Poll() && child->Result().end == ChildResult::End::NotStarted;
                if (!failed)
                    running.push_back({std::move(child), next, base});
                // Moves on even after a failed start; otherwise the same script would be tried
                // without end.
                ++next;
            }
            bool reaped = false;
            for (size_t i = 0; i < running.size(); ++i) {
                if (!running[i].child->Poll())
                    continue;
                std::ifstream log(running[i].base.string() + ".jsonl");
                // The log is read only if the child exited by itself; the log of a killed play may
                // stop halfway.
                if (running[i].child->Result().end == ChildResult::End::Exited)
                    outcomes[running[i].index] = ReadOutcome(log);
                // With an error code, removing a file that the play never made does not throw.
                // Deleting after each play keeps the folder from growing with the number of tries.
                std::error_code ec;
                fs::remove_all(running[i].base.string() + ".data", ec);
                fs::remove(running[i].base.string() + ".jsonl", ec);
                fs::remove(running[i].base.string() + ".input", ec);
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
                // Erasing moved the next child into place i, so i steps back to visit it. At 0 it
                // wraps round to the largest value, and the loop's ++i brings it to 0 again, which
                // is well defined for an unsigned type.
                --i;
                reaped = true;
            }
            // Sleeps only when no child ended in this round; after one did, its place is filled
            // again at once.
            if (!reaped && !running.empty())
                std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

private:
    std::vector<std::string> Args(const fs::path& base, double end) const {
        std::vector<std::string> args = m_BaseArgs;
        // Lets the game run one to two seconds past the script's end: an end of 41.3 gives 42 + 1
        // = 43.
        const std::string seconds = std::to_string(std::ceil(end) + 1.0);
        // These file names must match those that Run writes, reads and deletes.
        for (const std::string& a :
             {std::string("--data-dir"), base.string() + ".data", std::string("--input"),
              base.string() + ".input", std::string("--events"), base.string() + ".jsonl",
              std::string("--seconds"), seconds})
            args.push_back(a);
        return args;
    }

    std::vector<std::string> m_BaseArgs;
    fs::path m_Dir;
    int m_Jobs;
    size_t m_Serial = 0;
};

// Drags started before the win.
size_t DragsToWin(const Candidate& c) {
    // Has a meaning only for a candidate that won, since it counts up to wonAt.
    return SolvePlan::InputsBy(c, c.outcome.wonAt);
}

// Serves one level and one call of either Run or Measure. It keeps references to the options, the
// level and the runner, so all three must outlive it.
class Solver {
public:
    Solver(const SolveOptions& o, const Solutions::Level& level, TryRunner& runner)
        : m_Options(o), m_Level(level), m_Plan(LevelTargets::From(*level.record), o.seed), m_Runner(runner) {}

    int Run() {
        const LevelSettings& record = *m_Level.record;
        const LevelTargets targets = LevelTargets::From(record);
        m_Started = Clock::now();
        std::vector<Candidate> wins;
        // Wins are looked at only after a whole batch, so there can be several to choose from, and
        // the search may go on for up to a batch after the first.
        while (m_Tries < static_cast<size_t>(m_Options.tries) && wins.empty()) {
            // The last batch is cut to the tries left: 2000 tries are 62 batches of 32, which make
            // 1984, and one of 16.
            std::vector<Candidate> batch =
                m_Plan.NextBatch(std::min(kBatch, static_cast<size_t>(m_Options.tries) - m_Tries));
            Play(batch);
            for (const Candidate& c : batch)
                if (c.outcome.won)
                    wins.push_back(c);
            // Gives the batch away, so the wins must be copied out before this.
            m_Plan.Report(std::move(batch));
            Progress();
        }
        const double searchSeconds = Seconds(m_Started);
        // Kept now, because the check in Recorded adds one more play to m_Tries, which is not part
        // of the search.
        const size_t searchTries = m_Tries;
        if (wins.empty()) {
            EndProgress();
            std::fprintf(stderr,
                         "solve: level %d (%s, %s, timer %g s): not solved: no winning input in %zu tries "
                         "(the best took %d of %d %s) in %.1f s\n",
                         m_Level.number, record.LevelID.c_str(), Solutions::Mode(record).c_str(),
                         static_cast<double>(targets.timer), m_Tries, m_Plan.BestStars(), m_Plan.Goal(),
                         m_Plan.ProgressUnit(), searchSeconds);
            return 1;
        }
        // Of wins with equally few drags the earliest is taken, as min_element returns the first.
        const Candidate best = *std::min_element(wins.begin(), wins.end(), [](const auto& a, const auto& b) {
            return DragsToWin(a) < DragsToWin(b);
        });
        const size_t won = wins.size();
        const size_t tried = m_Tries;
        // How often a win also takes the key: a designer's measure of where the key hangs.
        const size_t keys = static_cast<size_t>(
            std::count_if(wins.begin(), wins.end(), [](const Candidate& c) { return c.outcome.keyTaken; }));
        const std::string keyFigure =
            record.keys.empty() ? std::string("no key") : std::to_string(keys) + " of the wins took the key";

        Candidate recorded;
        // Besides the text, this fills `recorded` with the candidate that the text stands for,
        // shortened or not.
        const std::string script = Recorded(best, recorded);
        if (!Write(script))
            return Error("cannot write '" + m_Options.out + "'");
        // How forgiving the win is: the script as recorded, played as a typical player would. It
        // is read back from its text, as --measure reads it, so both measure the same drags.
        std::istringstream text(script);
        std::string error;
        // Should the text not parse, the candidate in memory is measured instead. The script has
        // been written by now, so it is kept even if the measurement is cut short.
        const std::optional<Candidate> written = SolvePlan::ParseScript(text, error);
        const PlayerWinRate player = PlayersShare(written ? *written : recorded);
        EndProgress();
        // The share of wins counts the losing batches too: three wins in the third batch are 3 of
        // 96, or 3.1 %.
        std::fprintf(
            stderr,
            "solve: level %d (%s, %s, timer %g s): solved after %zu tries in %.1f s; %zu of %zu tries "
            "won (%.1f %%), fewest drags %zu; %s; %.1f s in all; a typical player wins %zu of %zu "
            "(%.1f %%, 95 %% interval %.1f to %.1f %%)\n",
            m_Level.number, record.LevelID.c_str(), Solutions::Mode(record).c_str(),
            static_cast<double>(targets.timer), searchTries, searchSeconds, won, tried,
            100.0 * static_cast<double>(won) / static_cast<double>(tried), DragsToWin(best),
            keyFigure.c_str(), Seconds(m_Started), player.won, player.plays, player.Percent(), player.Low(),
            player.High());
        return 0;
    }

    // How forgiving a recorded win is, without searching again: the script played once as it
    // was recorded (it must still win), then measured as the search measures the script it
    // records (PlayersShare), so both give the same figure for the same script and seed.
    int Measure(const std::string& path) {
        const LevelSettings& record = *m_Level.record;
        m_Started = Clock::now();
        std::ifstream in(path);
        if (!in)
            return Error("cannot read '" + path + "'");
        // Must be built just as Header builds its `# level: ` line, or every recorded script would
        // be refused.
        const std::string level = std::to_string(m_Level.number) + " " + record.LevelID;
        std::string recordedFor;
        // The 9 is the length of "# level: ". If there are several such lines the last one counts;
        // a script with none is accepted for any level.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("# level: ", 0) == 0)
                recordedFor = line.substr(9);
        if (!recordedFor.empty() && recordedFor != level)
            return Error("'" + path + "' was recorded for level " + recordedFor + ", not for level " + level);
        // Reading to the end left the stream in a failed state, in which seekg does nothing, so
        // the state is cleared first.
        in.clear();
        in.seekg(0);
        std::string error;
        const std::optional<Candidate> recorded = SolvePlan::ParseScript(in, error);
        if (!recorded)
            return Error("'" + path + "': " + error);
        if (recorded->flicks.empty() && recorded->pulls.empty())
            return Error("'" + path + "' holds no drag and no pull to play");
        // Play runs the script to the plan's end time, not to the shorter end that Recorded may
        // have given it.
        std::vector<Candidate> once = {*recorded};
        Play(once);
        const std::string what = "solve: level " + std::to_string(m_Level.number) + " (" + record.LevelID +
                                 ", " + Solutions::Mode(record) + ")";
        // A solution that fails its exact replay gets no figure; the exit code 1 tells this from
        // bad input.
        if (!once[0].outcome.won) {
            std::fprintf(stderr,
                         "%s: the recorded solution %s no longer wins; solve the level again "
                         "(scripts/solve-all.sh --levels %d)\n",
                         what.c_str(), path.c_str(), m_Level.number);
            return 1;
        }
        const PlayerWinRate player = PlayersShare(*recorded);
        std::fprintf(
            stderr,
            "%s: measured from %s: a typical player wins %zu of %zu (%.1f %%, 95 %% interval %.1f to "
            "%.1f %%); %.1f s in all\n",
            what.c_str(), path.c_str(), player.won, player.plays, player.Percent(), player.Low(),
            player.High(), Seconds(m_Started));
        return 0;
    }

private:
    // A typical player's share of wins with a recorded script: `plays` attempts, each the
    // script's drags repeated while the owner's timer runs (SolvePlan::Attempt) with the hand's
    // errors. The hand has a generator of its own, seeded by the seed alone, so the figure does not
    // depend on the search that found the script.
    PlayerWinRate PlayersShare(const Candidate& recorded) {
        // A new plan with the same seed: m_Plan may have drawn numbers for the search already,
        // which would make the figure depend on how long that took.
        SolvePlan hand(LevelTargets::From(*m_Level.record), m_Options.seed);
        std::vector<Candidate> attempts =
            hand.Variations(hand.Attempt(recorded), static_cast<size_t>(m_Options.plays));
        const size_t tries = m_Tries;
        Play(attempts);
        m_Tries = tries; // a player's attempts are not the search's tries
        PlayerWinRate player;
        // Counts the attempts really made, so the share is right even if that differs from the
        // number asked for.
        player.plays = attempts.size();
        for (const Candidate& c : attempts)
            player.won += c.outcome.won ? 1 : 0;
        return player;
    }

    // Plays every candidate and stores its outcome in it. Scripts, outcomes and batch share one
    // order, and the runner returns one outcome per script, so the same index fits all three.
    void Play(std::vector<Candidate>& batch) {
        std::vector<std::string> scripts;
        for (const Candidate& c : batch)
            scripts.push_back(SolvePlan::Script(c, m_Plan.EndTime(), Header()));
        std::vector<TryOutcome> outcomes;
        m_Runner.Run(scripts, m_Plan.EndTime(), outcomes);
        for (size_t i = 0; i < batch.size(); ++i)
            batch[i].outcome = std::move(outcomes[i]);
        // Counts each play, also one that was killed or did not start, so the search ends even if
        // no child can run.
        m_Tries += batch.size();
    }

    // Both lines are read again later: RunSolve takes the seed from `# args:` and Measure compares
    // `# level:`. The default seed 1 is left out; level 7 with seed 5 gives `# args: --level 7
    // --seed 5`.
    std::string Header() const {
        std::string args = "# args: --level " + std::to_string(m_Level.number);
        if (m_Options.seed != 1)
            args += " --seed " + std::to_string(m_Options.seed);
        return args + "\n# level: " + std::to_string(m_Level.number) + " " + m_Level.record->LevelID + "\n";
    }

    // The script to keep: the drags up to the win and an end shortly after it, checked by one
    // more play; should the shorter script not win, the one that did is kept as it was.
    std::string Recorded(const Candidate& best, Candidate& recorded) {
        // Leaves two to three seconds after the win: won at 41.3, the script ends at ceil(43.3) =
        // 44.
        const double end = std::ceil(best.outcome.wonAt + 2.0);
        const std::string header =
            Header() + "# Recorded by `pawzolla solve --level " + std::to_string(m_Level.number) +
            (m_Options.seed != 1 ? " --seed " + std::to_string(m_Options.seed) : std::string()) +
            "`; tests/app/SolutionReplayTest.cpp replays it.\n"
            "# When it no longer wins, run the solver again (scripts/solve-all.sh for every level).\n";
        // Drops the inputs after the win, which it did not need.
        recorded = SolvePlan::Until(best, best.outcome.wonAt);
        const std::string shortened = SolvePlan::Script(recorded, end, header);
        std::vector<TryOutcome> check;
        m_Runner.Run({shortened}, end, check);
        ++m_Tries;
        // If the check play could not start, its outcome is the default one and the full script is
        // kept.
        if (!check.empty() && check[0].won)
            return shortened;
        // Must go back together with the text, since Run falls back on this candidate for the
        // measurement.
        recorded = best;
        return SolvePlan::Script(best, m_Plan.EndTime(), header);
    }

    bool Write(const std::string& script) const { return WriteResult(m_Options.out, script); }

    // A line that a terminal rewrites in place; elsewhere one line every few seconds.
    void Progress() {
        const double seconds = Seconds(m_Started);
        // Away from a terminal, calls less than five seconds after the last line print nothing.
        if (!ProgressLine::Terminal() && seconds - m_LastProgress < 5.0)
            return;
        m_LastProgress = seconds;
        m_Progress.Show(3, "solve: level %d (%s): %zu tries, best %d of %d %s, %.1f s", m_Level.number,
                        m_Level.record->LevelID.c_str(), m_Tries, m_Plan.BestStars(), m_Plan.Goal(),
                        m_Plan.ProgressUnit(), seconds);
    }
    void EndProgress() { m_Progress.End(); }

    // These refer to objects that RunSolve holds until the solver is done.
    const SolveOptions& m_Options;
    const Solutions::Level& m_Level;
    SolvePlan m_Plan;
    TryRunner& m_Runner;
    // All plays so far, the check in Recorded included; PlayersShare puts the old value back after
    // its own.
    size_t m_Tries = 0;
    // Set first thing in Run and Measure, as the times reported count from it.
    Clock::time_point m_Started;
    // So far in the past that the first call of Progress passes the five-second test.
    double m_LastProgress = -1e9;
    ProgressLine m_Progress;
};

} // namespace

bool CanWrite(const std::string& path) {
    std::error_code ec;
    // Must be asked before the file is opened, since opening creates it.
    const bool existed = fs::exists(path, ec);
    if (existed && fs::is_directory(path, ec))
        return false;
    // Append mode creates a missing file but leaves the content of an existing one as it is, which
    // "w" would erase.
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f)
        return false;
    std::fclose(f);
    // Removes only a file that this call made.
    if (!existed)
        fs::remove(path, ec);
    return true;
}

// The checks that need no content come first, and the working folder is made last, so an early
// return leaves nothing to clean up.
int RunSolve(int argc, char** argv) {
    SolveOptions o;
    CLI::App cli{"Searches for a winning input of a level and records it as an input script."};
    cli.name("pawzolla solve");
    bool list = false;
    auto* levelOption = cli.add_option("--level", o.level, "raw level number to solve");
    cli.add_flag("--list", list,
                 "list the raw levels (number, LevelID, mode, timer, target difficulty, band) and stop");
    cli.add_option("--content", o.contentDir, "the folder that holds JSON/ (default: the built-in content)");
    cli.add_option("--tries", o.tries, "plays to search before giving up (default 2000)");
    cli.add_option("--jobs", o.jobs, "plays at once (default: every processor)");
    cli.add_option("--out", o.out, "write the winning script here (default: standard output)");
    CLI::Option* seedOption =
        cli.add_option("--seed", o.seed, "seed of the search and of the game's random generator (default 1)");
    cli.add_option("--plays", o.plays,
                   "plays of the win with a typical player's imprecision, for the difficulty (default 48)");
    cli.add_option("--measure", o.measure,
                   "measure this recorded solution (tests/solutions/level-NN-ID.input) instead of searching");
    if (const std::optional<int> code = ParseCommandLine(cli, argc, argv, "solve"))
        return *code;

    // Looks at whether the option was given, not at its value; --list needs no level.
    if (!list && levelOption->count() == 0)
        return Error("--level N is required (pawzolla solve --list shows the levels)");
    if (const std::string fault = o.Fault(); !fault.empty())
        return Error(fault);
    // hardware_concurrency may return 0 when the number is unknown; one processor is then assumed.
    const int processors = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // 0 stands for no --jobs given. A number above the processors is lowered with a message: 64 on
    // 8 processors becomes 8.
    if (o.jobs == 0) {
        o.jobs = processors;
    } else if (o.jobs > processors) {
        std::fprintf(stderr, "pawzolla solve: --jobs %d is more than the %d processors; using %d\n", o.jobs,
                     processors, processors);
        o.jobs = processors;
    }
    // o.contentDir itself stays empty for the built-in content, so that the plays get --content
    // only when the user gave it.
    const std::string contentDir = o.contentDir.empty() ? Application::StreamingAssetsPath() : o.contentDir;
    std::error_code ec;
    if (!fs::is_directory(fs::path(contentDir) / "JSON", ec))
        return Error("'" + contentDir + "' holds no JSON/ folder");
    if (!o.measure.empty() && !o.out.empty())
        return Error("--measure plays a recorded solution and writes none: leave out --out");
    // Tested before the search, which can take long and would otherwise be lost at the very end.
    if (!o.out.empty() && !CanWrite(o.out))
        return Error("cannot write '" + o.out + "'");
    // A solution recorded with a seed of its own (its `# args:` line) wins only with that seed:
    // the game's random draws (which prop comes next, a boss's moves) are part of the win.
    if (!o.measure.empty() && seedOption->count() == 0) {
        // Reached only without --seed on the command line, so a seed given there goes before the
        // recorded one.
        const std::vector<std::string> recorded = ScriptedInputSource::ExtraArgs(o.measure);
        // Written as i + 1 < size because size - 1 would wrap round for an empty list. A --seed at
        // the end with no value after it is passed over.
        for (size_t i = 0; i + 1 < recorded.size(); ++i)
            if (recorded[i] == "--seed") {
                const std::string& text = recorded[i + 1];
                char* end = nullptr;
                const unsigned long value = std::strtoul(text.c_str(), &end, 10);
                // strtoul stops at the first character that is no digit, so "12x" leaves end at
                // the x and is refused. Empty text needs its own test, and the limit is the
                // largest value that the 32-bit seed holds.
                if (text.empty() || *end != '\0' || value > 0xffffffffUL)
                    return Error("'" + o.measure +
                                 "' records a seed that is not a number: " + DTO::Quoted(text));
                o.seed = static_cast<uint32_t>(value);
            }
    }

    std::vector<std::string> faults;
    const LevelContent content = LevelContent::Read(
        [&](const std::string& file) { return FileUtil::ReadAll(FileUtil::Join(contentDir, file)); }, faults);
    const std::vector<Solutions::Level> levels = Solutions::RawLevels(content);
    if (levels.empty())
        return Error("the content in '" + contentDir + "' has no levels (see pawzolla content check)");
    if (list) {
        for (const Solutions::Level& level : levels) {
            const LevelSettings& r = *level.record;
            const std::string target = r.targetDifficulty ? std::to_string(*r.targetDifficulty) : "-";
            // Tab-separated, in the order that the help of --list names; a level without a target
            // difficulty shows "-".
            std::printf("%d\t%s\t%s\t%g\t%s\t%d\n", level.number, r.LevelID.c_str(),
                        Solutions::Mode(r).c_str(), static_cast<double>(LevelTargets::From(r).timer),
                        target.c_str(), r.difficultyBand);
        }
        return 0;
    }
    // The level number is the index into levels. The list is known not to be empty here, so size()
    // - 1 in the message cannot wrap round.
    if (o.level < 0 || o.level >= static_cast<int>(levels.size()))
        return Error("level " + std::to_string(o.level) +
                     " does not exist: the progression has raw levels 0 to " +
                     std::to_string(levels.size() - 1));

    // The plays run this very program, so they see the game the solver was built with.
    const std::string exe = ThisProgram(argv[0]);
    const std::optional<fs::path> folder = MakeWorkFolder("pz-solve");
    if (!folder)
        return Error("cannot make a working folder in " + TempRoot());
    const fs::path work = *folder;

    // The arguments that all plays share; TryRunner adds the files and the duration of each. The
    // game gets the same seed as the search, so a script meets the same random draws when it is
    // replayed.
    std::vector<std::string> base = {exe,      "--headless",          "--level", std::to_string(o.level),
                                     "--seed", std::to_string(o.seed)};
    if (!o.contentDir.empty()) {
        base.push_back("--content");
        base.push_back(o.contentDir);
    }
    TryRunner runner(base, work, o.jobs);
    Solver solver(o, levels[static_cast<size_t>(o.level)], runner);
    const int code = o.measure.empty() ? solver.Run() : solver.Measure(o.measure);
    // Also removes what single plays left behind. A failure here is ignored, so it does not change
    // the exit code.
    fs::remove_all(work, ec);
    return code;
}

} // namespace pz::app
