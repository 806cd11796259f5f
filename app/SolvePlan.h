#pragma once

#include <cstdint>
#include <istream>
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
    bool ran = false; // the log could be read and the attempt started
    bool won = false;
    double wonAt = 0.0;
    std::vector<Leave> leaves;
    std::vector<Pickup> pickups;

    // Distinct stars taken.
    int StarsTaken() const;
};

// Reads an event log (JSON lines) into an outcome; lines it does not know are skipped.
TryOutcome ReadOutcome(std::istream& log);

// The star targets of a level as the solver sees them: where each swings, and whether they
// come one at a time.
struct LevelTargets {
    struct Star {
        Vector2 from;
        Vector2 to; // equal to from when it does not move
    };
    std::vector<Star> stars;
    bool sequential = false;
    bool alwaysWon = false; // a coin rush ends in a win whatever the flicks
    double timer = 60.0;

    static LevelTargets From(const LevelSettings& level);
};

// How near the ballistic flight from a leave passes the star (metres, at its nearest). The drag
// of the air and bounces are ignored: this orders near misses, it does not predict hits.
float FlightMiss(const TryOutcome::Leave& leave, const LevelTargets::Star& star);

// A script and what is known of its play.
struct Candidate {
    std::vector<Flick> flicks;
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
    // extent, height, speed and moment.
    std::vector<Candidate> Variations(const Candidate& winner, size_t count);
    // Reports a played batch (in the order NextBatch gave it).
    void Report(std::vector<Candidate> batch);

    // Scores a play: stars taken, then how near its flights came to the stars still wanted.
    double Score(const Candidate& c) const;
    // Index of the flick that was under way at `time` (the last one started by then).
    static size_t FlickAt(const std::vector<Flick>& flicks, double time);

    // The input script of a candidate's flicks, ending at `end`.
    static std::string Script(const std::vector<Flick>& flicks, double end, const std::string& header);
    // When a script for this level ends: the whole timer from the first flick, the owner's short
    // wait for props in flight and the longest wait for a win.
    double EndTime() const;

    const std::vector<Candidate>& Elite() const { return m_Elite; }
    int BestStars() const { return m_BestStars; }

private:
    Flick FreshFlick(double time, int target);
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
    size_t m_Batches = 0;
};

} // namespace pz::app
