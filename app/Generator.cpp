#include "app/Generator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/ChildProcess.h"
#include "app/LevelProposal.h"
#include "app/ProgressLine.h"
#include "app/SearchOptions.h"
#include "app/Solver.h"
#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/JsonReader.h"

namespace pz::app {

namespace {
namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// The pack the proposal is played in, after the progression's own.
constexpr const char* kPack = "Generated";
// Once the halving has narrowed the dial to this, the next proposal of the seed takes over.
constexpr double kStall = 0.02;

// The longest one play of the solver may take (it kills a play past that, too), and the longest
// the content check may take.
constexpr double kPlayLimit = 120.0;
constexpr double kCheckLimit = 600.0;

struct GenerateOptions : SearchOptions {
    GenerateOptions() : SearchOptions(1000, 96) {}
    std::string mode;
    std::string location;
    double target = -1.0;
    std::string solution;
    double band = 10.0;
    int rounds = 12;
};

int Error(const std::string& message) {
    return CommandError("generate", message);
}

int Processors() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::optional<json> ReadJson(const fs::path& path) {
    const auto text = FileUtil::ReadAll(path.string());
    if (!text)
        return std::nullopt;
    // Bounded depth, like every content read; kept in file order, so the record written keeps it.
    if (JsonReader::FindTooDeep(*text))
        return std::nullopt;
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("Entries") || !j["Entries"].is_array())
        return std::nullopt;
    return j;
}

bool WriteJson(const fs::path& path, const json& j) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << "\n";
    return static_cast<bool>(out.flush());
}

// Runs this program with `args`, its output to `log`, for at most `limit` seconds (a run past it
// is killed, which is said); the exit code, -1 when it did not exit.
int RunProgram(const std::string& exe, const std::vector<std::string>& args, const fs::path& log,
               double limit) {
    std::vector<std::string> all = {exe};
    all.insert(all.end(), args.begin(), args.end());
    const ChildResult result =
        RunChild(all, {.output = ChildProcess::Output::File, .file = log.string(), .limitSeconds = limit});
    if (result.end != ChildResult::End::Exited)
        std::fprintf(stderr, "generate: pawzolla %s %s\n", args.front().c_str(), result.Describe().c_str());
    return result.ExitCode();
}

// What the solver made of one proposal.
struct Measure {
    bool solved = false;
    size_t won = 0, plays = 0;
    double percent = 0.0, low = 0.0, high = 0.0;
    std::string line;  // the solver's report
    fs::path solution; // the winning script it wrote
};

Measure ReadMeasure(const fs::path& log) {
    Measure m;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("solve: level", 0) == 0) // the report is the last of them
            m.line = line;
    static const std::regex player(
        R"(a typical player wins ([0-9]+) of ([0-9]+) \(([0-9.]+) %, 95 % interval ([0-9.]+) to ([0-9.]+) %\))");
    std::smatch match;
    if (std::regex_search(m.line, match, player)) {
        m.solved = true;
        m.won = std::stoul(match[1]);
        m.plays = std::stoul(match[2]);
        m.percent = std::stod(match[3]);
        m.low = std::stod(match[4]);
        m.high = std::stod(match[5]);
    }
    return m;
}

class Generator {
public:
    Generator(const GenerateOptions& o, std::string exe, fs::path work, json levels, json packs,
              json progression)
        : m_Options(o), m_Exe(std::move(exe)), m_Work(std::move(work)), m_Levels(std::move(levels)),
          m_Packs(std::move(packs)), m_Progression(std::move(progression)), m_Proposal(Propose(0)) {}

    int Run() {
        m_Started = Clock::now();
        if (!m_Proposal.Ok()) {
            std::fprintf(stderr, "generate: cannot propose a %s level: %s\n", m_Options.mode.c_str(),
                         m_Proposal.Why().c_str());
            return 1;
        }
        if (m_Options.mode == "coin-rush" && m_Options.target + m_Options.band < 100.0) {
            std::fprintf(stderr,
                         "generate: a coin rush is won whenever its timer runs out, so every one measures "
                         "100; a target of %g +- %g cannot be reached\n",
                         m_Options.target, m_Options.band);
            return 1;
        }
        const std::string id = Id();
        // Hardness is searched by halving the interval that must hold the target; the first
        // guess reads the target as a share of the dial.
        double low = 0.0, high = 1.0;
        double hardness = std::clamp(1.0 - m_Options.target / 100.0, 0.0, 1.0);
        std::optional<json> best;
        Measure bestMeasure;
        double bestHardness = 0.0, bestOff = 1e9;
        std::string bestTemplate = m_Proposal.TemplateId();
        for (int round = 1; round <= m_Options.rounds; ++round) {
            const json record = m_Proposal.Record(hardness, id);
            Progress(round, hardness, nullptr);
            const Measure m = Solve(record);
            Progress(round, hardness, &m);
            const double off = m.solved ? std::abs(m.percent - m_Options.target) : 1e6;
            if (off < bestOff) {
                best = record;
                bestMeasure = m;
                bestHardness = hardness;
                bestOff = off;
                bestTemplate = m_Proposal.TemplateId();
            }
            if (m.solved && off <= m_Options.band)
                break;
            // Too easy: harder; too hard or not solved: easier.
            if (m.solved && m.percent > m_Options.target)
                low = hardness;
            else
                high = hardness;
            hardness = 0.5 * (low + high);
            // The measure is not smooth along the dial (a second less on the timer and the solver
            // finds another win): once the halving has closed in on a step that jumps over the
            // band, the seed's next proposal (another start, other placements) takes over, from
            // where the dial stands.
            if (high - low < kStall) {
                m_Proposal = Propose(++m_Variant);
                low = 0.0;
                high = 1.0;
            }
        }
        EndProgress();
        if (!best || !bestMeasure.solved || bestOff > m_Options.band) {
            if (!bestMeasure.solved)
                std::fprintf(stderr,
                             "generate: %s at %s, target %g +- %g: no proposal of %s was solved in %d rounds "
                             "of %d tries (%.1f s); raise --tries or try another --seed\n",
                             m_Options.mode.c_str(), m_Options.location.c_str(), m_Options.target,
                             m_Options.band, m_Proposal.TemplateId().c_str(), m_Options.rounds,
                             m_Options.tries, Seconds(m_Started));
            else
                std::fprintf(stderr,
                             "generate: %s at %s, target %g +- %g: not within the band after %d rounds; the "
                             "nearest (hardness %.3f) measured %.1f %%; the dial from %s may not reach it, "
                             "or raise --rounds or try another --seed (%.1f s)\n",
                             m_Options.mode.c_str(), m_Options.location.c_str(), m_Options.target,
                             m_Options.band, m_Options.rounds, bestHardness, bestMeasure.percent,
                             bestTemplate.c_str(), Seconds(m_Started));
            return 1;
        }
        // It carries the target it was made for, the place on the curve the content check holds
        // its measure to.
        (*best)["targetDifficulty"] = std::lround(m_Options.target);
        if (const long band = std::max(1L, std::lround(m_Options.band)); band != 10)
            (*best)["difficultyBand"] = band;
        // The record must be ordinary content: the content check passes with it added.
        if (const std::string faults = Check(*best); !faults.empty()) {
            std::fprintf(stderr, "generate: the proposal fails the content check:\n%s", faults.c_str());
            return 1;
        }
        if (!Write(*best))
            return Error("cannot write '" + m_Options.out + "'");
        std::error_code ec;
        if (!m_Options.solution.empty() && !fs::copy_file(bestMeasure.solution, m_Options.solution,
                                                          fs::copy_options::overwrite_existing, ec))
            return Error("cannot write '" + m_Options.solution + "'");
        std::fprintf(
            stderr,
            "generate: %s %s at %s from %s: a typical player wins %zu of %zu (%.1f %%, 95 %% interval "
            "%.1f to %.1f %%), target %g +- %g, hardness %.3f; %.1f s\n",
            m_Options.mode.c_str(), id.c_str(), m_Options.location.c_str(), bestTemplate.c_str(),
            bestMeasure.won, bestMeasure.plays, bestMeasure.percent, bestMeasure.low, bestMeasure.high,
            m_Options.target, m_Options.band, bestHardness, Seconds(m_Started));
        return 0;
    }

private:
    // The seed's proposals: the first draws from the seed itself, the later ones from seeds
    // derived from it.
    LevelProposal Propose(int variant) const {
        const uint32_t seed =
            variant == 0 ? m_Options.seed
                         : static_cast<uint32_t>(std::mt19937(m_Options.seed ^ (0x9e3779b9u * variant))());
        return LevelProposal(m_Levels["Entries"], m_Packs["Entries"], m_Options.mode, m_Options.location,
                             seed);
    }

    std::string Id() const {
        std::string mode;
        for (char c : m_Options.mode)
            if (c != '-')
                mode += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The target and the seed tell two generated levels of a mode and location apart.
        return "GEN-" + mode + "-" + m_Options.location + "-T" +
               std::to_string(std::lround(m_Options.target)) + "-S" + std::to_string(m_Options.seed);
    }

    // The content with the record added, in a pack of its own after the progression's packs;
    // returns the record's raw level number.
    int WriteContent(const json& record, const fs::path& dir) const {
        std::error_code ec;
        fs::create_directories(dir / "JSON", ec);
        for (const auto& entry : fs::directory_iterator(m_Options.contentDir + "/JSON", ec))
            fs::copy_file(entry.path(), dir / "JSON" / entry.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
        json levels = m_Levels, packs = m_Packs, progression = m_Progression;
        levels["Entries"].push_back(record);
        packs["Entries"].push_back({{"LevelPackID", kPack},
                                    {"location", m_Options.location},
                                    {"levels", json::array({record["LevelID"]})}});
        int number = 0;
        json& first = progression["Entries"][0]["levelPackIDs"];
        for (const json& packId : first)
            for (const json& pack : m_Packs["Entries"])
                if (pack.value("LevelPackID", "") == packId && pack.contains("levels"))
                    number += static_cast<int>(pack["levels"].size());
        first.push_back(kPack);
        WriteJson(dir / "JSON" / "LevelSettings.json", levels);
        WriteJson(dir / "JSON" / "LevelPackSettings.json", packs);
        WriteJson(dir / "JSON" / "ProgressionSettings.json", progression);
        return number;
    }

    Measure Solve(const json& record) {
        const fs::path dir = m_Work / ("round-" + std::to_string(++m_Round));
        const int number = WriteContent(record, dir);
        const fs::path log = dir / "solve.log";
        // The longest the solve can take: its plays in waves of one a job (it uses no more jobs than
        // processors), in batches of 32, the plays of the win and the check of the script it keeps,
        // each play within its limit.
        const double jobs = std::min(m_Options.jobs, Processors());
        const double plays = m_Options.tries + m_Options.plays + 1.0;
        const double limit =
            kPlayLimit * (std::ceil(plays / jobs) + std::ceil(plays / 32.0) + std::ceil(32.0 / jobs) + 3.0) +
            60.0;
        RunProgram(m_Exe,
                   {"solve", "--level", std::to_string(number), "--content", dir.string(), "--tries",
                    std::to_string(m_Options.tries), "--plays", std::to_string(m_Options.plays), "--jobs",
                    std::to_string(m_Options.jobs), "--seed", std::to_string(m_Options.seed), "--out",
                    (dir / "win.input").string()},
                   log, limit);
        Measure m = ReadMeasure(log);
        m.solution = dir / "win.input";
        return m;
    }

    // The content check's faults with the record added; empty when it passes.
    std::string Check(const json& record) {
        const fs::path dir = m_Work / "check";
        WriteContent(record, dir);
        const fs::path log = m_Work / "check.log";
        if (RunProgram(m_Exe, {"content", "check", dir.string()}, log, kCheckLimit) == 0)
            return {};
        return FileUtil::ReadAll(log.string()).value_or("(no report)\n");
    }

    bool Write(const json& record) const { return WriteResult(m_Options.out, record.dump(2) + "\n"); }

    // One line a round: rewritten in place on a terminal.
    void Progress(int round, double hardness, const Measure* m) {
        if (!ProgressLine::Terminal() && !m)
            return;
        std::string what = "solving";
        if (m) {
            char buffer[96];
            if (m->solved)
                std::snprintf(buffer, sizeof buffer, "measured %.1f %% (%.1f to %.1f)", m->percent, m->low,
                              m->high);
            else
                std::snprintf(buffer, sizeof buffer, "not solved");
            what = buffer;
        }
        m_Progress.Show(6, "generate: %s at %s, target %g: round %d of %d, hardness %.3f: %s, %.1f s",
                        m_Options.mode.c_str(), m_Options.location.c_str(), m_Options.target, round,
                        m_Options.rounds, hardness, what.c_str(), Seconds(m_Started));
    }
    void EndProgress() { m_Progress.End(); }

    const GenerateOptions& m_Options;
    std::string m_Exe;
    fs::path m_Work;
    json m_Levels, m_Packs, m_Progression;
    LevelProposal m_Proposal;
    int m_Variant = 0;
    int m_Round = 0;
    Clock::time_point m_Started;
    ProgressLine m_Progress;
};
} // namespace

int RunGenerate(int argc, char** argv) {
    GenerateOptions o;
    CLI::App cli{"Proposes a level of a mode and location whose difficulty lands near a target, solved and "
                 "measured by the solver, and writes its content record."};
    cli.name("pawzolla generate");
    cli.add_option("--mode", o.mode, "stars, coin-rush, hoops, table-cloth or boss")->required();
    cli.add_option("--location", o.location, "a LocationID of the content (Kitchen, LivingRoom, Study)")
        ->required();
    cli.add_option("--target", o.target, "the share of a typical player's attempts that should win, 0 to 100")
        ->required();
    cli.add_option("--seed", o.seed, "seed of the proposal, the search and the game (default 1)");
    cli.add_option("--out", o.out, "write the record here (default: standard output)");
    cli.add_option("--solution", o.solution,
                   "write the solver's winning script here, for tests/solutions (the level played after "
                   "the progression's)");
    cli.add_option("--content", o.contentDir, "the folder that holds JSON/ (default: the built-in content)");
    cli.add_option("--band", o.band, "how far from the target a level may measure, in points (default 10)");
    cli.add_option("--rounds", o.rounds, "proposals to solve and measure before giving up (default 12)");
    cli.add_option("--tries", o.tries, "the solver's tries per proposal (default 1000)");
    cli.add_option("--plays", o.plays, "plays of each win with a typical player's hand (default 96)");
    cli.add_option("--jobs", o.jobs, "plays at once (default: every processor)");
    if (const std::optional<int> code = ParseCommandLine(cli, argc, argv, "generate"))
        return *code;
    const auto& modes = LevelProposal::Modes();
    if (std::find(modes.begin(), modes.end(), o.mode) == modes.end())
        return Error("unknown mode '" + o.mode + "' (stars, coin-rush, hoops, table-cloth or boss)");
    if (!std::isfinite(o.target) || o.target < 0.0 || o.target > 100.0)
        return Error("--target must be a share from 0 to 100, not " + std::to_string(o.target));
    if (!std::isfinite(o.band) || o.band <= 0.0 || o.band > 100.0)
        return Error("--band must be more than 0 and at most 100 points, not " + std::to_string(o.band));
    if (o.rounds < 1)
        return Error("--rounds must be at least 1, not " + std::to_string(o.rounds));
    if (const std::string fault = o.Fault(); !fault.empty())
        return Error(fault);
    if (o.jobs == 0)
        o.jobs = Processors();
    if (o.contentDir.empty())
        o.contentDir = Application::StreamingAssetsPath();
    const fs::path json = fs::path(o.contentDir) / "JSON";
    const auto levels = ReadJson(json / "LevelSettings.json");
    const auto packs = ReadJson(json / "LevelPackSettings.json");
    const auto progression = ReadJson(json / "ProgressionSettings.json");
    const auto locations = ReadJson(json / "LocationSettings.json");
    if (!levels || !packs || !progression || !locations || (*progression)["Entries"].empty() ||
        !(*progression)["Entries"][0].contains("levelPackIDs"))
        return Error("'" + o.contentDir + "' holds no readable content (see pawzolla content check)");
    std::string known;
    bool found = false;
    for (const auto& l : (*locations)["Entries"]) {
        const std::string id = l.value("LocationID", "");
        found = found || id == o.location;
        known += (known.empty() ? "" : ", ") + id;
    }
    if (!found)
        return Error("unknown location '" + o.location + "' (" + known + ")");
    for (const std::string& path : {o.out, o.solution})
        if (!path.empty() && !CanWrite(path))
            return Error("cannot write '" + path + "'");

    const std::optional<fs::path> work = MakeWorkFolder("pz-generate");
    if (!work)
        return Error("cannot make a working folder in " + TempRoot());
    Generator generator(o, ThisProgram(argv[0]), *work, *levels, *packs, *progression);
    const int code = generator.Run();
    std::error_code ec;
    fs::remove_all(*work, ec);
    return code;
}

} // namespace pz::app
