#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/LevelSettings.h"

namespace pz::app {

// One scripted drag: pressed at (StartX, StartY) percent of the screen at Time, moved along the
// line and released at the end point Duration seconds later. Only the drag's extent moves the
// paw (the pad restarts from its origin wherever the finger lands), so the start is fixed and
// the search varies the extent, the height and the speed.
struct Flick {
    static constexpr float StartX = 30.0f;
    static constexpr float StartY = 30.0f;
    // The ranges the search draws from: the pad saturates a little past 21 % of the screen, so
    // a longer drag only reaches full stretch sooner.
    static constexpr float MinDx = 4.0f, MaxDx = 60.0f;
    static constexpr float MinDy = 0.0f, MaxDy = 24.0f;
    static constexpr double MinDuration = 0.04, MaxDuration = 0.7;

    double time = 0.0;
    float dx = 30.0f; // percent of the width
    float dy = 0.0f;  // percent of the height
    double duration = 0.2;

    // Into the ranges, and rounded as the script writes it, so a flick is what was played.
    void Clamp();
};

// One long touch that pulls a table cloth: pressed at (StartX, StartY) at Time, reached out to
// (reachX, reachY) percent of the screen, then scrubbed down by `depth` and back up once every
// `period` seconds until released at `end`. The cloth moves with the strokes down; a stroke
// takes a quarter of the period, the paw goes back up at 60 % of it.
struct Pull {
    static constexpr float StartX = 30.0f;
    static constexpr float StartY = 20.0f;
    static constexpr float MinReachX = 40.0f, MaxReachX = 80.0f;
    static constexpr float MinReachY = 25.0f, MaxReachY = 65.0f;
    static constexpr float MinDepth = 8.0f, MaxDepth = 45.0f;
    static constexpr double MinPeriod = 0.2, MaxPeriod = 1.0;

    double time = 4.0;
    float reachX = 62.0f;
    float reachY = 50.0f;
    float depth = 30.0f;
    double period = 0.4;
    double end = 24.0;

    // Into the ranges, and rounded as the script writes it.
    void Clamp(double last);
};

// A typical player's imprecision: one standard deviation of how far a drag (or a cloth pull)
// strays from the one meant. A player who repeats a winning drag makes it a little longer or
// shorter, higher or lower, faster or slower and a moment early or late, each independently.
struct PlayerHand {
    static constexpr float Length = 1.5f;  // the drag's extent, percent of the screen's width
    static constexpr float Height = 1.0f;  // its rise, percent of the screen's height
    static constexpr double Speed = 0.1;   // its duration, as a factor exp(N(0, Speed))
    static constexpr double Moment = 0.03; // when it starts, seconds
    // A pull: the reach point and the stroke's depth (percent of the screen), its period (as a
    // factor) and its start (seconds).
    static constexpr float Reach = 1.5f;
    static constexpr float Depth = 1.5f;
    static constexpr double Period = 0.05;
    static constexpr double PullMoment = 0.05;
};

// A level's difficulty as a player meets it: of `plays` plays of its winning input made with a
// typical player's hand, how many won. 72 reads "about 72 % of a typical player's attempts win".
struct PlayerWinRate {
    size_t won = 0;
    size_t plays = 0;

    // The share that won, in percent (0 when nothing was played).
    double Percent() const;
    // Its 95 % interval (Wilson's score interval), in percent: how far the true share may lie
    // from the measured one after this many plays.
    double Low() const;
    double High() const;
};

// What one play of a script did, read from its event log.
struct TryOutcome {
    struct Leave {
        double time;
        Vector2 position;
        Vector2 velocity;
    };
    struct Pickup {
        double time;
        int star;
    };
    struct BossHit {
        double time;
        float damage;
        int hitPoints; // left after the hit
    };
    bool ran = false; // the log could be read and the attempt started
    bool won = false;
    double wonAt = 0.0;
    bool keyTaken = false; // a flight took the level's key (a key level that shows one)
    std::vector<Leave> leaves;
    std::vector<Pickup> pickups;
    std::vector<BossHit> bossHits;
    std::vector<double> fractures; // props broken on the floor, when

    // Distinct stars taken.
    int StarsTaken() const;
    // Hit points the boss lost.
    int HitPointsTaken() const;
};

// Reads an event log (JSON lines) into an outcome; lines it does not know are skipped.
TryOutcome ReadOutcome(std::istream& log);

// What a level wants as the solver sees it: its stars (where each swings, and whether they come
// one at a time), or a boss to hit (one fixed target that is hit again and again), or a cloth
// to pull until enough props have broken.
struct LevelTargets {
    enum class Kind { Stars, Boss, TableCloth };
    struct Star {
        Vector2 from;
        Vector2 to; // equal to from when it does not move
    };
    Kind kind = Kind::Stars;
    std::vector<Star> stars; // a boss level: the boss's place
    int clothTarget = 0;     // props to break on a table-cloth level
    bool sequential = false;
    bool alwaysWon = false; // a coin rush ends in a win whatever the flicks
    double timer = 60.0;

    static LevelTargets From(const LevelSettings& level);
};

// How near the ballistic flight from a leave passes the star (metres, at its nearest). The drag
// of the air and bounces are ignored: this orders near misses, it does not predict hits.
float FlightMiss(const TryOutcome::Leave& leave, const LevelTargets::Star& star);

// A script and what is known of its play: flicks, or on a table-cloth level one pull.
struct Candidate {
    std::vector<Flick> flicks;
    std::vector<Pull> pulls;
    TryOutcome outcome;
    double score = 0.0;
    // Flicks of `flicks` kept from the parent unchanged; those after it are new.
    size_t kept = 0;
};

// The search: seeded, deterministic for a seed whatever the number of processes, since a
// batch is generated before any of it runs and read back in its own order.
class SolvePlan {
public:
    // The first flick comes once the cat has walked in; the last one before the owner is home.
    static constexpr double FirstFlick = 4.0;

    SolvePlan(LevelTargets targets, uint64_t seed);

    // The next batch of scripts to play.
    std::vector<Candidate> NextBatch(size_t count);
    // Plays of a winning script as a player would make them: each drag a little off in
    // extent, height, speed and moment, as far as PlayerHand says.
    std::vector<Candidate> Variations(const Candidate& winner, size_t count);
    // A typical player's attempt at a recorded win: its drags, then the same drags again in the
    // same order and rhythm with the props that come next, as often as they begin before the
    // owner is due (a player who missed a star takes the shot again); a pull scrubs on until
    // then. Variations of it are what the difficulty measures.
    Candidate Attempt(const Candidate& recorded) const;
    // Reports a played batch (in the order NextBatch gave it).
    void Report(std::vector<Candidate> batch);

    // Scores a play: what it won (stars, hit points, broken props), then how near its flights
    // came to the targets still wanted.
    double Score(const Candidate& c) const;
    // What a play won towards the level's goal, and when each part came.
    std::vector<double> ProgressTimes(const TryOutcome& o) const;
    int Progress(const TryOutcome& o) const;
    // Drags (or pulls) that a script needs to have begun by `time`.
    static size_t InputsBy(const Candidate& c, double time);
    // The candidate with the input after `time` dropped: the flicks not yet begun, the pull's
    // strokes after it.
    static Candidate Until(const Candidate& c, double time);
    // Index of the flick that was under way at `time` (the last one started by then).
    static size_t FlickAt(const std::vector<Flick>& flicks, double time);

    // The input script of a candidate's flicks, ending at `end`.
    static std::string Script(const std::vector<Flick>& flicks, double end, const std::string& header);
    static std::string Script(const Candidate& c, double end, const std::string& header);
    // Reads back a script as Script writes it (a recorded solution): its drags, or its pull.
    // Comments and the end line are skipped. Fails (nullopt, `error` says which line and why)
    // on a line Script does not write, or on a pull whose strokes cannot be read.
    static std::optional<Candidate> ParseScript(std::istream& in, std::string& error);
    // When a script for this level ends: the whole timer from the first flick, the owner's short
    // wait for props in flight and the longest wait for a win.
    double EndTime() const;

    const std::vector<Candidate>& Elite() const { return m_Elite; }
    // The most progress any play made, and what it is counted in.
    int BestStars() const { return m_BestStars; }
    // How much progress wins: the stars, the boss's hit points (once a hit has shown them), the
    // props to break.
    int Goal() const { return m_Goal; }
    // The unit of that progress, for reports.
    const char* ProgressUnit() const;
    const LevelTargets& Targets() const { return m_Targets; }

private:
    Flick FreshFlick(double time, int target);
    Pull FreshPull();
    Pull PerturbedPull(const Pull& p, float scale);
    Flick Perturbed(const Flick& f, float scale);
    std::vector<Flick> Continue(std::vector<Flick> flicks, size_t kept, int nextTarget);
    // Stars still wanted after the first `flickCount` flicks of an outcome, in the order they
    // should be taken.
    std::vector<int> Wanted(const Candidate& c, size_t flickCount) const;

    LevelTargets m_Targets;
    std::mt19937_64 m_Rng;
    std::vector<Candidate> m_Elite; // best plays so far, best first
    // For each star, the flicks whose flights passed nearest to it (miss in metres, nearest
    // first), for aiming fresh flicks.
    std::vector<std::vector<std::pair<float, Flick>>> m_Near;
    int m_BestStars = 0;
    int m_Goal = 0;
    size_t m_Batches = 0;
};

} // namespace pz::app
