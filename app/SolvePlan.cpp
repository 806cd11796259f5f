/*
 * Searches for timed touch input that wins a level, learning from the plays of its own proposals.
 * NextBatch draws candidates, each is played and its log read by ReadOutcome, and Report scores
 * the outcomes, keeping the best plays as parents and the nearest flights as aiming samples for
 * the next batch. Script and ParseScript carry candidates to text and back, so the rounding in the
 * Clamp methods has to match the digits printed. All random draws advance one shared generator, so
 * adding, dropping or reordering a draw changes what a seed produces.
 */
#include "app/SolvePlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace pz::app {

namespace {
// In metres per second squared: FlightMiss lets a flight drop 4.9 m in its first second.
constexpr float kGravity = 9.81f;
// Flights are followed this long from the edge; stars lie within a second of it.
constexpr float kFlightSeconds = 1.6f;
// Seconds between samples of a flight, at most about 320 of them. A prop at 4 m/s moves 2 cm from
// one to the next, well under kMissScale.
constexpr float kFlightStep = 0.005f;
// A near miss within this many metres counts for almost a star.
constexpr double kMissScale = 0.25;
// How many of the nearest flights to each star are kept for aiming.
constexpr size_t kSamplesPerStar = 8;
// Best plays kept as parents.
constexpr size_t kEliteSize = 12;
// The owner waits this long for props in flight after the timer, the level manager up to 3 s
// after the last star before it signals the win; 1.5 s more cover the end of the attempt.
constexpr double kAfterTimer = 1.0 + 3.0 + 1.5;
// A player who takes a recorded win's drags again leaves the search's gaps between them: 2.4 to
// 3.6 s, 3 s on average, while the next prop drops onto the table.
constexpr double kRepeatGap = 3.0;
// The least pause Attempt puts between two rounds. It also keeps the round's period above zero,
// which its endless loop relies on to finish.
constexpr double kMinRepeatGap = 2.4;

// Projects p onto the line through a and b and clamps the result to the segment's ends. From (3,
// 1) to the segment (0, 0)-(2, 0), t is 1.5, clamped to 1, so the distance is that to (2, 0),
// about 1.41. A star that stands still has a equal to b; the length test then avoids a division by
// zero and measures to a.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-9f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Fixed-point text with the given number of decimals, rounded by snprintf. The script's precision
// is decided by the digits passed here.
std::string Number(double v, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}
} // namespace

void Flick::Clamp() {
    dx = std::clamp(dx, MinDx, MaxDx);
    dy = std::clamp(dy, MinDy, MaxDy);
    duration = std::clamp(duration, MinDuration, MaxDuration);
    time = std::max(time, SolvePlan::FirstFlick);
    time = std::round(time * 1000.0) / 1000.0;
    duration = std::round(duration * 1000.0) / 1000.0;
    dx = std::round(dx * 100.0f) / 100.0f;
    dy = std::round(dy * 100.0f) / 100.0f;
}

// The order matters: depth is limited by the reachY just clamped, and end by the time just
// clamped. `last` is the latest moment the pull may end, and the start stays 2 s before it where
// FirstFlick allows. With last at 63.7, time lies in 4 to 61.7. The inner std::max calls keep each
// lower bound at or below its upper one, as std::clamp requires. The half second kept between time
// and end wins over `last`.
void Pull::Clamp(double last) {
    reachX = std::round(std::clamp(reachX, MinReachX, MaxReachX) * 10.0f) / 10.0f;
    reachY = std::round(std::clamp(reachY, MinReachY, MaxReachY) * 10.0f) / 10.0f;
    // The stroke stays on the screen.
    depth = std::round(std::clamp(depth, MinDepth, std::max(MinDepth, std::min(MaxDepth, reachY))) * 10.0f) /
            10.0f;
    period = std::round(std::clamp(period, MinPeriod, MaxPeriod) * 1000.0) / 1000.0;
    time = std::round(std::clamp(time, SolvePlan::FirstFlick, std::max(SolvePlan::FirstFlick, last - 2.0)) *
                      1000.0) /
           1000.0;
    end = std::round(std::clamp(end, time + 0.5, std::max(time + 0.5, last)) * 1000.0) / 1000.0;
}

namespace {
// Wilson's score interval at 95 %: centre and half-width, as shares.
std::pair<double, double> Wilson(size_t won, size_t plays) {
    // Without plays there is no share to divide out; Low and High set their own values for this
    // case.
    if (plays == 0)
        return {0.0, 0.0};
    constexpr double z = 1.959964;
    const double n = static_cast<double>(plays);
    const double p = static_cast<double>(won) / n;
    const double d = 1.0 + z * z / n;
    // The centre is pulled from the measured share towards one half, more strongly with few plays.
    // 72 wins in 100 plays give a centre of 0.712 and a half-width of 0.087, so the interval reads
    // 62.5 to 79.9 %. For 10 wins in 10 it still reaches down to about 72 %, where a plain normal
    // interval would have no width.
    const double centre = (p + z * z / (2.0 * n)) / d;
    const double half = z * std::sqrt(p * (1.0 - p) / n + z * z / (4.0 * n * n)) / d;
    return {centre, half};
}
} // namespace

double PlayerWinRate::Percent() const {
    return plays == 0 ? 0.0 : 100.0 * static_cast<double>(won) / static_cast<double>(plays);
}

// With no plays Low is 0 and High is 100: nothing is known, so the interval spans everything.
double PlayerWinRate::Low() const {
    const auto [centre, half] = Wilson(won, plays);
    return plays == 0 ? 0.0 : 100.0 * std::max(0.0, centre - half);
}

double PlayerWinRate::High() const {
    const auto [centre, half] = Wilson(won, plays);
    // The upper bound is cut at 1 because rounding can carry centre + half a hair past it when
    // every play won.
    return plays == 0 ? 100.0 : 100.0 * std::min(1.0, centre + half);
}

// Rebuilds the boss's starting hit points from the hits, as the log gives only what is left after
// each. A hit of 20 that leaves 80 means a start of 100; if a later hit leaves 60, the result is
// 40. Taking the maximum and minimum over all hits makes the order of the hits irrelevant.
int TryOutcome::HitPointsTaken() const {
    if (bossHits.empty())
        return 0;
    int start = 0, left = bossHits.front().hitPoints;
    for (const BossHit& h : bossHits) {
        start = std::max(start, h.hitPoints + static_cast<int>(std::lround(h.damage)));
        left = std::min(left, h.hitPoints);
    }
    return std::max(0, start - left);
}

int TryOutcome::StarsTaken() const {
    // A set, so that a star logged twice counts once.
    std::set<int> stars;
    for (const Pickup& p : pickups)
        stars.insert(p.star);
    return static_cast<int>(stars.size());
}

// Goes through the log line by line and sorts each event into at most one field. Events are
// appended in log order, and a line without a numeric time is dropped because each stored event
// but the key and the start is placed by its time.
TryOutcome ReadOutcome(std::istream& log) {
    TryOutcome out;
    for (std::string line; std::getline(log, line);) {
        // The third argument turns off exceptions: a broken line, such as one cut short at the end
        // of a log, comes back as a discarded value, which is not an object and is skipped.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("type") || !j.contains("time") || !j["time"].is_number())
            continue;
        const std::string type = j["type"].is_string() ? j["type"].get<std::string>() : "";
        const double time = j["time"].get<double>();
        // A field that is missing or not a number reads as 0, so a leave without velocities is
        // still recorded, as a drop straight down.
        const auto number = [&j](const char* key) {
            return j.contains(key) && j[key].is_number() ? j[key].get<float>() : 0.0f;
        };
        if (type == "flow" && j.value("event", "") == "OnActionPhaseStart") {
            out.ran = true;
        } else if (type == "flow" && j.value("event", "") == "OnActionPhaseSuccess" && !out.won) {
            // Only the first success counts, so wonAt stays the moment of the win even if the
            // event comes again.
            out.won = true;
            out.wonAt = time;
        } else if (type == "table" && j.value("action", "") == "leave") {
            out.leaves.push_back({time, {number("x"), number("y")}, {number("vx"), number("vy")}});
        } else if (type == "pickup" && j.value("kind", "") == "star" && j.contains("star") &&
                   j["star"].is_number_integer()) {
            out.pickups.push_back({time, j["star"].get<int>()});
        } else if (type == "pickup" && j.value("kind", "") == "key") {
            out.keyTaken = true;
        } else if (type == "boss" && j.value("event", "") == "hit" && j.contains("hitPoints") &&
                   j["hitPoints"].is_number()) {
            // The condition insists on a numeric hitPoints here: the default of 0 would make
            // HitPointsTaken believe the boss had lost everything.
            out.bossHits.push_back(
                {time, number("damage"), static_cast<int>(std::lround(number("hitPoints")))});
        } else if (type == "table" && j.value("action", "") == "fractured") {
            out.fractures.push_back(time);
        }
    }
    return out;
}

// The first matching kind wins: a boss before a table cloth, and stars for the rest. The level's
// own stars are read only for the Stars kind, so on a boss level index 0 is the boss and on a
// cloth level the list is empty.
LevelTargets LevelTargets::From(const LevelSettings& level) {
    LevelTargets t;
    if (!level.bossID.empty()) {
        t.kind = Kind::Boss;
        const Vector2 boss(level.bossSpawnPosition.x, level.bossSpawnPosition.y);
        t.stars.push_back({boss, boss});
    } else if (level.TableClothTarget > 0) {
        t.kind = Kind::TableCloth;
        t.clothTarget = level.TableClothTarget;
    }
    for (const LevelSettings::StarSetup& s :
         t.kind == Kind::Stars ? level.stars : std::vector<LevelSettings::StarSetup>{}) {
        // Without a cycle a star stays put whatever its movement says, so its segment shrinks to a
        // point.
        const bool moves = s.cycleDuration > 0.0f;
        t.stars.push_back({s.location, moves ? s.location + s.movement : s.location});
    }
    t.sequential = level.sequentialStars;
    t.alwaysWon = !level.coinRush.empty();
    // EndTime and the planning of drags build on this timer, so zero or a negative value gives way
    // to the default.
    t.timer = level.timer > 0.0f ? level.timer : LevelSettings::Limits::DefaultTimer;
    return t;
}

// Samples the parabola from the leave and keeps the smallest distance to the star's whole path.
// Where a swinging star is at that moment is not considered, so a miss of 0 can still fail to take
// it.
float FlightMiss(const TryOutcome::Leave& leave, const LevelTargets::Star& star) {
    float best = glm::length(leave.position - star.from);
    for (float t = kFlightStep; t <= kFlightSeconds; t += kFlightStep) {
        const Vector2 p = leave.position + leave.velocity * t + Vector2(0.0f, -0.5f * kGravity * t * t);
        best = std::min(best, DistanceToSegment(p, star.from, star.to));
        if (p.y < -1.0f) // below the floor
            break;
    }
    return best;
}

// m_Targets is declared before m_Near, so it is already filled when m_Near is sized to one list
// per star; the moved-from parameter must not be used for that. A boss level's goal starts at 0
// because its hit points are first learned from the hits in Report.
SolvePlan::SolvePlan(LevelTargets targets, uint64_t seed)
    : m_Targets(std::move(targets)), m_Rng(seed), m_Near(m_Targets.stars.size()) {
    m_Goal = m_Targets.kind == LevelTargets::Kind::TableCloth ? m_Targets.clothTarget
             : m_Targets.kind == LevelTargets::Kind::Boss     ? 0
                                                              : static_cast<int>(m_Targets.stars.size());
}

const char* SolvePlan::ProgressUnit() const {
    switch (m_Targets.kind) {
    case LevelTargets::Kind::Boss:
        return "hit points";
    case LevelTargets::Kind::TableCloth:
        return "props broken";
    case LevelTargets::Kind::Stars:
        break;
    }
    return "stars";
}

// The times at which progress was made, which NextBatch maps back to flicks to see how much of a
// parent is worth keeping. Boss hits without damage are left out, as they gained nothing.
std::vector<double> SolvePlan::ProgressTimes(const TryOutcome& o) const {
    std::vector<double> times;
    switch (m_Targets.kind) {
    case LevelTargets::Kind::Boss:
        for (const TryOutcome::BossHit& h : o.bossHits)
            if (h.damage > 0.0f)
                times.push_back(h.time);
        break;
    case LevelTargets::Kind::TableCloth:
        times = o.fractures;
        break;
    case LevelTargets::Kind::Stars:
        for (const TryOutcome::Pickup& p : o.pickups)
            times.push_back(p.time);
        break;
    }
    return times;
}

int SolvePlan::Progress(const TryOutcome& o) const {
    switch (m_Targets.kind) {
    case LevelTargets::Kind::Boss:
        return o.HitPointsTaken();
    case LevelTargets::Kind::TableCloth:
        return static_cast<int>(o.fractures.size());
    case LevelTargets::Kind::Stars:
        break;
    }
    return o.StarsTaken();
}

size_t SolvePlan::InputsBy(const Candidate& c, double time) {
    // A pull is one touch for its whole length and so counts whole, whatever the time.
    if (!c.pulls.empty())
        return c.pulls.size();
    // FlickAt gives 0 even when no flick has started, so this is at least 1.
    return FlickAt(c.flicks, time) + 1;
}

Candidate SolvePlan::Until(const Candidate& c, double time) {
    Candidate out = c;
    if (!out.pulls.empty()) {
        // A pull is shortened rather than dropped, and keeps at least half a second, the same
        // minimum Pull::Clamp grants.
        for (Pull& p : out.pulls)
            p.end = std::max(p.time + 0.5, std::min(p.end, time));
    } else if (!out.flicks.empty()) {
        // Only shrinks: InputsBy is at most the list's size here, since the branch has ruled out
        // an empty list, which a count of 1 would otherwise grow.
        out.flicks.resize(InputsBy(c, time));
    }
    return out;
}

double SolvePlan::EndTime() const {
    // For a 60 s timer: 4 + 60 + 5.5 = 69.5 s.
    return FirstFlick + m_Targets.timer + kAfterTimer;
}

// Expects the flicks in order of time. With flicks at 4, 7 and 10 s, time 8.2 gives index 1. A
// time before the first flick, or an empty list, gives 0, so callers that index with it must check
// for an empty list first.
size_t SolvePlan::FlickAt(const std::vector<Flick>& flicks, double time) {
    size_t index = 0;
    for (size_t i = 0; i < flicks.size(); ++i)
        if (flicks[i].time <= time)
            index = i;
    return index;
}

std::vector<int> SolvePlan::Wanted(const Candidate& c, size_t flickCount) const {
    // The boss stands to be hit again until it has no hit points left.
    if (m_Targets.kind == LevelTargets::Kind::Boss)
        return {0};
    // The cut is the start of the first flick not counted; stars taken before it belong to the
    // earlier flicks. When all flicks count, 1e30 lets every pickup through.
    const double before = flickCount < c.flicks.size() ? c.flicks[flickCount].time : 1e30;
    std::set<int> taken;
    for (const TryOutcome::Pickup& p : c.outcome.pickups)
        if (p.time < before)
            taken.insert(p.star);
    std::vector<int> wanted;
    for (int i = 0; i < static_cast<int>(m_Targets.stars.size()); ++i)
        if (!taken.count(i)) {
            wanted.push_back(i);
            // One at a time: only the next star stands in the room.
            if (m_Targets.sequential)
                break;
        }
    return wanted;
}

// Ranks plays in tiers: -1 for one that never started, around 1000 for a win, and otherwise 10 per
// unit of progress plus a bonus for coming close. The bonus stays below 10, so a near miss does
// not outrank one more star by itself. The times, weighted by 0.001, mostly settle ties.
double SolvePlan::Score(const Candidate& c) const {
    const TryOutcome& o = c.outcome;
    if (!o.ran)
        return -1.0;
    if (o.won) {
        const size_t drags = InputsBy(c, o.wonAt);
        // Fewer drags beat an earlier win: 3 drags won at 12 s score 996.988, while 4 drags would
        // need to win 1000 s sooner to match. Only drags begun by the win are counted, so the
        // unused tail costs nothing.
        return 1000.0 - static_cast<double>(drags) - 0.001 * o.wonAt;
    }
    // Two stars, the last at 20 s, and a nearest miss of 0.25 m come to 20 + 5/e - 0.02, about
    // 21.82.
    double score = 10.0 * Progress(o);
    if (m_Targets.kind == LevelTargets::Kind::TableCloth) {
        // No target to aim at: the props the cloth throws off the table are nearly breaks.
        score += 2.0 * static_cast<double>(std::min<size_t>(o.leaves.size(), 4));
        for (double t : o.fractures)
            score -= 0.001 * t;
        return score;
    }
    // The nearest miss of a star still wanted, worth less than a star taken.
    double nearest = 1e9;
    for (int star : Wanted(c, c.flicks.size()))
        for (const TryOutcome::Leave& leave : o.leaves)
            nearest = std::min(nearest, static_cast<double>(FlightMiss(leave, m_Targets.stars[star])));
    if (nearest < 1e9)
        score += 5.0 * std::exp(-nearest / kMissScale);
    // Progress made early leaves more props and time for the rest.
    double last = 0.0;
    for (double t : ProgressTimes(o))
        last = std::max(last, t);
    return score - 0.001 * last;
}

// Draws a neighbour of f; the scale multiplies every spread, so 0.5 moves dx by 3 % of the screen
// in one standard deviation. Duration is varied by a factor, which keeps it positive and makes
// halving as likely as doubling.
Flick SolvePlan::Perturbed(const Flick& f, float scale) {
    std::normal_distribution<float> n(0.0f, 1.0f);
    Flick g = f;
    g.dx += 6.0f * scale * n(m_Rng);
    g.dy += 3.0f * scale * n(m_Rng);
    g.duration *= std::exp(0.3 * scale * static_cast<double>(n(m_Rng)));
    g.time += 0.05 * scale * static_cast<double>(n(m_Rng));
    g.Clamp();
    return g;
}

// Proposes one flick at `time` for a star index, or for no star in particular when target is -1.
// Four times in five it reuses what Report has learned about that star; the remaining draws keep
// exploring so that the search does not settle on its first samples.
Flick SolvePlan::FreshFlick(double time, int target) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    if (target >= 0) {
        const std::vector<std::pair<float, Flick>>& near = m_Near[static_cast<size_t>(target)];
        if (!near.empty() && u(m_Rng) < 0.8f) {
            // Aim with a flick whose flight passed near this star, a little varied.
            const auto& pick = near[std::min(near.size() - 1, static_cast<size_t>(u(m_Rng) * 4.0f))];
            // The nearer the sample passed, the smaller the change: a miss of 0.2 m gives scale
            // 0.4, a direct hit 0.15, and half a metre or more the full 1.
            Flick f = Perturbed(pick.second, std::clamp(pick.first / 0.5f, 0.15f, 1.0f));
            // The sample comes from another moment of another play and Perturbed has shifted it
            // too, so the planned time is put back before the final rounding.
            f.time = time;
            f.Clamp();
            return f;
        }
    }
    // No flight has come near yet: a prior from the star's place. Higher stars want a paw that
    // rises as it strikes, farther ones a faster stroke.
    Flick f;
    f.time = time;
    const Vector2 star =
        target >= 0 ? m_Targets.stars[static_cast<size_t>(target)].from : Vector2(2.0f, 0.3f);
    f.dx = 12.0f + 48.0f * u(m_Rng);
    // A star 0.3 m up asks for a rise of 7.6 %, give or take 5. The closing Clamp brings back
    // values the random part pushes out of range.
    f.dy = std::clamp(4.0f + 12.0f * star.y, 0.0f, Flick::MaxDy) + 10.0f * (u(m_Rng) - 0.5f);
    const double reach = std::clamp(static_cast<double>(star.x) - 1.2, 0.2, 2.5);
    // Drawn evenly on a logarithmic scale from 0.06 to 0.6 s, so quick strokes are tried as often
    // as slow ones, then shortened by the root of the reach: a star at x = 3.2 has reach 2 and
    // divides by 1.41.
    f.duration = std::exp(std::log(0.06) + (std::log(0.6) - std::log(0.06)) * u(m_Rng)) / std::sqrt(reach);
    f.Clamp();
    return f;
}

// A random pull over the full ranges, scrubbing until shortly before the timer runs out.
Pull SolvePlan::FreshPull() {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    Pull p;
    const double last = FirstFlick + m_Targets.timer - 0.3;
    // The product of two draws favours small values, so most pulls start early: 1.5 s after
    // FirstFlick on average, 6 s at the most.
    p.time = FirstFlick + 6.0 * static_cast<double>(u(m_Rng) * u(m_Rng));
    p.reachX = Pull::MinReachX + (Pull::MaxReachX - Pull::MinReachX) * u(m_Rng);
    p.reachY = Pull::MinReachY + (Pull::MaxReachY - Pull::MinReachY) * u(m_Rng);
    p.depth = Pull::MinDepth + (Pull::MaxDepth - Pull::MinDepth) * u(m_Rng);
    p.period = std::exp(std::log(Pull::MinPeriod) + (std::log(Pull::MaxPeriod) - std::log(Pull::MinPeriod)) *
                                                        static_cast<double>(u(m_Rng)));
    p.end = last;
    p.Clamp(last);
    return p;
}

Pull SolvePlan::PerturbedPull(const Pull& p, float scale) {
    std::normal_distribution<float> n(0.0f, 1.0f);
    Pull q = p;
    q.time += 0.5 * scale * static_cast<double>(n(m_Rng));
    q.reachX += 5.0f * scale * n(m_Rng);
    q.reachY += 5.0f * scale * n(m_Rng);
    q.depth += 5.0f * scale * n(m_Rng);
    q.period *= std::exp(0.2 * scale * static_cast<double>(n(m_Rng)));
    // The same latest end as in FreshPull, so a varied pull cannot run past what a fresh one may.
    q.Clamp(FirstFlick + m_Targets.timer - 0.3);
    return q;
}

// Keeps the first `kept` flicks and fills the rest of the timer with fresh ones, 2.4 to 3.6 s
// apart. The result is in order of time, which FlickAt and Wanted rely on. nextTarget is the star
// for the first new flick.
std::vector<Flick> SolvePlan::Continue(std::vector<Flick> flicks, size_t kept, int nextTarget) {
    std::uniform_real_distribution<double> gap(2.4, 3.6);
    const double last = FirstFlick + m_Targets.timer - 0.3;
    flicks.resize(std::min(flicks.size(), kept));
    double t = flicks.empty() ? FirstFlick : flicks.back().time + gap(m_Rng);
    // The inner max keeps the range valid on a level without stars, where the bounds would
    // otherwise be 0 and -1.
    std::uniform_int_distribution<int> anyStar(0, std::max(0, static_cast<int>(m_Targets.stars.size()) - 1));
    int target = nextTarget;
    while (t < last) {
        flicks.push_back(FreshFlick(t, m_Targets.stars.empty() ? -1 : target));
        t = flicks.back().time + gap(m_Rng);
        // Which star the later flicks want depends on how the earlier ones fly; any will do.
        if (!m_Targets.sequential && !m_Targets.stars.empty())
            target = anyStar(m_Rng);
        else if (m_Targets.sequential)
            target = std::min(target + 1, static_cast<int>(m_Targets.stars.size()) - 1);
    }
    return flicks;
}

// Builds all candidates before any is played, from the parents and samples known at the time of
// the call. Until the first Report there are no parents, so everything is fresh.
std::vector<Candidate> SolvePlan::NextBatch(size_t count) {
    std::vector<Candidate> batch;
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (size_t i = 0; i < count; ++i) {
        Candidate c;
        if (m_Targets.kind == LevelTargets::Kind::TableCloth) {
            // One pull, fresh or varied around one of the best.
            if (m_Elite.empty() || m_Elite.front().pulls.empty() || u(m_Rng) < 0.3) {
                c.pulls = {FreshPull()};
            } else {
                size_t p = 0;
                // Each step down the ranking has a chance of 0.4: with enough parents the best is
                // chosen 60 % of the time, the second 24 %, the third 9.6 %.
                while (p + 1 < m_Elite.size() && u(m_Rng) < 0.4)
                    ++p;
                const Candidate& parent = m_Elite[p];
                c.pulls = {parent.pulls.empty()
                               ? FreshPull()
                               : PerturbedPull(parent.pulls.front(), u(m_Rng) < 0.5 ? 0.3f : 1.0f)};
            }
            batch.push_back(std::move(c));
            continue;
        }
        // One candidate in five starts from scratch even when parents exist, so the search can
        // leave a family of plays that has stopped improving.
        if (m_Elite.empty() || u(m_Rng) < 0.2) {
            const int target =
                m_Targets.stars.empty()
                    ? -1
                    : (m_Targets.sequential
                           ? 0
                           : static_cast<int>(u(m_Rng) * static_cast<double>(m_Targets.stars.size())));
            c.flicks = Continue({}, 0, target);
        } else {
            // A parent among the best, the better ones more often.
            size_t p = 0;
            while (p + 1 < m_Elite.size() && u(m_Rng) < 0.4)
                ++p;
            const Candidate& parent = m_Elite[p];
            // Keep the flicks up to the last one that took a star; now and then go back further.
            size_t good = 0;
            // If the last star came at 8.2 s from the flick with index 1, good becomes 2 and both
            // flicks up to it stay.
            for (double t : ProgressTimes(parent.outcome))
                good = std::max(good, FlickAt(parent.flicks, t) + 1);
            if (good > 0 && u(m_Rng) < 0.15)
                good = static_cast<size_t>(u(m_Rng) * static_cast<double>(good + 1));
            good = std::min(good, parent.flicks.size());
            // Asked after the cut, so stars taken by flicks just dropped are wanted again.
            std::vector<int> wanted = Wanted(parent, good);
            const int target =
                wanted.empty() ? -1
                               : wanted[static_cast<size_t>(u(m_Rng) * static_cast<double>(wanted.size()))];
            std::vector<Flick> flicks(parent.flicks.begin(),
                                      parent.flicks.begin() + static_cast<std::ptrdiff_t>(good));
            if (good < parent.flicks.size() && u(m_Rng) < 0.6) {
                // A near miss: the next flick varied around the parent's, the rest anew.
                flicks.push_back(Perturbed(parent.flicks[good], 0.5f));
                // The varied flick is passed on as part of the plan but is not counted in `kept`,
                // which covers unchanged flicks only.
                c.kept = good;
                c.flicks = Continue(std::move(flicks), good + 1, target);
            } else {
                c.kept = good;
                c.flicks = Continue(std::move(flicks), good, target);
            }
        }
        batch.push_back(std::move(c));
    }
    ++m_Batches;
    return batch;
}

// Strays each input independently by PlayerHand's standard deviations, starting from the winner
// every time, so errors do not add up from one copy to the next. Outcomes stay empty until the
// copies are played.
std::vector<Candidate> SolvePlan::Variations(const Candidate& winner, size_t count) {
    std::normal_distribution<float> n(0.0f, 1.0f);
    std::vector<Candidate> out;
    for (size_t i = 0; i < count; ++i) {
        Candidate c;
        c.flicks = winner.flicks;
        for (const Pull& p : winner.pulls) {
            Pull q = p;
            q.time += PlayerHand::PullMoment * static_cast<double>(n(m_Rng));
            q.reachX += PlayerHand::Reach * n(m_Rng);
            q.reachY += PlayerHand::Reach * n(m_Rng);
            q.depth += PlayerHand::Depth * n(m_Rng);
            q.period *= std::exp(PlayerHand::Period * static_cast<double>(n(m_Rng)));
            // The winner's own end is the limit, so a pull that starts late does not also finish
            // later.
            q.Clamp(p.end);
            c.pulls.push_back(q);
        }
        for (Flick& f : c.flicks) {
            f.dx += PlayerHand::Length * n(m_Rng);
            f.dy += PlayerHand::Height * n(m_Rng);
            f.duration *= std::exp(PlayerHand::Speed * static_cast<double>(n(m_Rng)));
            f.time += PlayerHand::Moment * static_cast<double>(n(m_Rng));
            f.Clamp();
        }
        out.push_back(std::move(c));
    }
    return out;
}

// Uses no random draws, so the same recording gives the same attempt.
Candidate SolvePlan::Attempt(const Candidate& recorded) const {
    // The last moment a drag begins, as the search plans them.
    const double last = FirstFlick + m_Targets.timer - 0.3;
    Candidate c;
    c.pulls = recorded.pulls;
    // A pull is only ever lengthened; one that already runs past this moment keeps its end.
    for (Pull& p : c.pulls)
        p.end = std::max(p.end, last);
    c.flicks = recorded.flicks;
    if (recorded.flicks.empty())
        return c;
    // A round again after the mean gap between its drags (a lone drag: the search's mean gap).
    const std::vector<Flick>& round = recorded.flicks;
    const double span = round.back().time - round.front().time;
    const double gap = round.size() > 1 ? span / static_cast<double>(round.size() - 1) : kRepeatGap;
    // Drags at 4, 7 and 10 s span 6 s with a mean gap of 3 s, so the round repeats every 9 s, at
    // 13, 16, 19 and so on. A lone drag has span 0 and repeats every 3 s.
    const double period = span + std::max(gap, kMinRepeatGap);
    // Ends at the first repeat that would begin too late; as the round is in order of time, those
    // after it would be later still.
    for (int n = 1;; ++n)
        for (const Flick& f : round) {
            Flick again = f;
            again.time += static_cast<double>(n) * period;
            if (again.time >= last)
                return c;
            c.flicks.push_back(again);
        }
}

// Takes in a batch whose outcomes are filled. It must go through the candidates in their given
// order, since ties below are settled by who came first and the seed's result depends on it.
void SolvePlan::Report(std::vector<Candidate> batch) {
    for (Candidate& c : batch) {
        c.score = Score(c);
        m_BestStars = std::max(m_BestStars, Progress(c.outcome));
        // Hit points left plus damage is what the boss had before the hit; the largest seen
        // becomes the goal. A hit of 15 that leaves 85 sets it to 100.
        if (m_Targets.kind == LevelTargets::Kind::Boss)
            for (const TryOutcome::BossHit& h : c.outcome.bossHits)
                m_Goal = std::max(m_Goal, h.hitPoints + static_cast<int>(std::lround(h.damage)));
        for (const TryOutcome::Leave& leave : c.outcome.leaves) {
            if (c.flicks.empty())
                break;
            // A flight is credited to the last flick begun when the prop left the table. Each
            // flight is tried against all the stars, so a flick meant for one can become a sample
            // for another.
            const Flick& flick = c.flicks[FlickAt(c.flicks, leave.time)];
            for (size_t s = 0; s < m_Targets.stars.size(); ++s) {
                auto& near = m_Near[s];
                const float miss = FlightMiss(leave, m_Targets.stars[s]);
                // A full list is sorted, so its last entry is the worst; an equal miss is turned
                // away and the older sample stays.
                if (near.size() >= kSamplesPerStar && miss >= near.back().first)
                    continue;
                near.emplace_back(miss, flick);
                std::stable_sort(near.begin(), near.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                if (near.size() > kSamplesPerStar)
                    near.pop_back();
            }
        }
        // Moves the candidate out, so this has to follow all other uses of c.
        m_Elite.push_back(std::move(c));
    }
    // New plays compete with the kept ones, and the stable sort leaves older plays ahead on equal
    // scores.
    std::stable_sort(m_Elite.begin(), m_Elite.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    if (m_Elite.size() > kEliteSize)
        m_Elite.resize(kEliteSize);
}

std::string SolvePlan::Script(const std::vector<Flick>& flicks, double end, const std::string& header) {
    std::string s = header;
    for (const Flick& f : flicks) {
        s += "drag " + Number(f.time, 3) + " " + Number(f.time + f.duration, 3) + " " +
             Number(Flick::StartX, 1) + "% " + Number(Flick::StartY, 1) + "% " +
             Number(Flick::StartX + f.dx, 2) + "% " + Number(Flick::StartY + f.dy, 2) + "%\n";
    }
    s += "end " + Number(end, 2) + "\n";
    return s;
}

std::string SolvePlan::Script(const Candidate& c, double end, const std::string& header) {
    if (c.pulls.empty())
        return Script(c.flicks, end, header);
    std::string s = header;
    for (const Pull& p : c.pulls) {
        const std::string x = Number(p.reachX, 1) + "% ";
        const auto at = [&s](double t, const std::string& what) {
            s += "at " + Number(t, 3) + " " + what + "\n";
        };
        at(p.time, "press " + Number(Pull::StartX, 1) + "% " + Number(Pull::StartY, 1) + "%");
        // Goes to the reach point by way of the midpoint; ParseScript counts on exactly these two
        // moves before the first stroke.
        at(p.time + 0.05, "move " + Number((Pull::StartX + p.reachX) / 2.0f, 1) + "% " +
                              Number((Pull::StartY + p.reachY) / 2.0f, 1) + "%");
        at(p.time + 0.1, "move " + x + Number(p.reachY, 1) + "%");
        // Each stroke goes down in four moves a quarter of the period long, then back up.
        for (double k = p.time + 0.2; k + 0.6 * p.period < p.end; k += p.period) {
            for (int step = 1; step <= 4; ++step)
                at(k + p.period * (step - 1) / 12.0,
                   "move " + x + Number(p.reachY - p.depth * static_cast<float>(step) / 4.0f, 1) + "%");
            at(k + 0.6 * p.period, "move " + x + Number(p.reachY, 1) + "%");
        }
        at(p.end, "release");
    }
    s += "end " + Number(end, 2) + "\n";
    return s;
}

namespace {
// "62.8%" to 62.8; false unless the word is a number and a percent sign.
bool Percent(const std::string& word, float& value) {
    if (word.size() < 2 || word.back() != '%')
        return false;
    std::istringstream in(word.substr(0, word.size() - 1));
    // After the number nothing may be left, so "62.8x%" is refused.
    return static_cast<bool>(in >> value) && in.peek() == std::char_traits<char>::eof();
}
} // namespace

// Drags are taken as they are read. A pull is kept as raw touch points first and its parameters
// are worked out once the whole script has been seen. The candidate returned has no outcome or
// score, and it is not clamped to the search's ranges.
std::optional<Candidate> SolvePlan::ParseScript(std::istream& in, std::string& error) {
    Candidate c;
    // The pull's touch as it was written: its press, its moves (time, x, y) and its release.
    struct Move {
        double time;
        float x, y;
    };
    std::optional<Move> press;
    std::vector<Move> moves;
    std::optional<double> release;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#' || verb == "end")
            continue;
        // Sets the message with the line's number and text and gives back nullopt, so a caller can
        // report and leave in one statement.
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + " (\"" + line + "\"): " + why;
            return std::nullopt;
        };
        if (verb == "drag") {
            double from = 0.0, to = 0.0;
            std::string x0, y0, x1, y1;
            float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
            if (!(words >> from >> to >> x0 >> y0 >> x1 >> y1) || !Percent(x0, ax) || !Percent(y0, ay) ||
                !Percent(x1, bx) || !Percent(y1, by) || to < from)
                return fail("expected drag FROM TO X0% Y0% X1% Y1%");
            // Only the drag's extent moves the paw, wherever it starts.
            c.flicks.push_back(Flick{from, bx - ax, by - ay, to - from});
            continue;
        }
        double time = 0.0;
        std::string what, x, y;
        if (verb != "at" || !(words >> time >> what))
            return fail("not a line of a recorded solution (drag ..., at T press|move|release ...)");
        if (what == "release") {
            if (!press || release)
                return fail("a release without a press");
            release = time;
            continue;
        }
        float px = 0.0f, py = 0.0f;
        if ((what != "press" && what != "move") || !(words >> x >> y) || !Percent(x, px) || !Percent(y, py))
            return fail("expected at T press|move X% Y%, or at T release");
        if (what == "press") {
            if (press)
                return fail("a second press: a recorded solution pulls the cloth once");
            press = Move{time, px, py};
        } else if (!press || release) {
            return fail("a move while nothing is pressed");
        } else {
            moves.push_back({time, px, py});
        }
    }
    if (press && !c.flicks.empty()) {
        error = "both drags and a pull: a recorded solution has one or the other";
        return std::nullopt;
    }
    // A script without a press is a list of drags, possibly an empty one; neither is an error.
    if (!press)
        return c;
    // As Script writes a pull: two moves out to the reach point, then strokes of four moves down
    // and one back up to it.
    if (!release || moves.size() < 2) {
        error = "a pull without its reach and release";
        return std::nullopt;
    }
    Pull p;
    p.time = press->time;
    // moves[0] is the midpoint on the way out, so the reach point is moves[1].
    p.reachX = moves[1].x;
    p.reachY = moves[1].y;
    p.end = *release;
    float lowest = p.reachY;
    std::vector<double> strokes; // when each stroke starts down
    for (size_t i = 2; i < moves.size(); ++i) {
        lowest = std::min(lowest, moves[i].y);
        // A stroke starts where a move leaves the reach height downwards. Comparing floats for
        // equality works because Script prints the same text for that height each time, and equal
        // text reads back as equal numbers.
        if (moves[i - 1].y == p.reachY && moves[i].y < p.reachY)
            strokes.push_back(moves[i].time);
    }
    if (strokes.empty()) {
        error = "a pull without a stroke";
        return std::nullopt;
    }
    p.depth = p.reachY - lowest;
    if (strokes.size() > 1) {
        // Averaged over all strokes, which spreads the milliseconds' rounding: starts at 4.2, 4.6
        // and 5.0 give 0.8 / 2 = 0.4.
        p.period = (strokes.back() - strokes.front()) / static_cast<double>(strokes.size() - 1);
    } else {
        // One stroke: it goes back up at 60 % of the period.
        const auto up = std::find_if(moves.begin() + 2, moves.end(),
                                     [&](const Move& m) { return m.time > strokes[0] && m.y == p.reachY; });
        if (up == moves.end()) {
            error = "a pull whose stroke never comes back up";
            return std::nullopt;
        }
        // A return 0.24 s after the stroke's start gives 0.24 / 0.6 = 0.4.
        p.period = (up->time - strokes[0]) / 0.6;
    }
    // Back to the digits Pull::Clamp keeps, removing the small errors of the subtraction and
    // division above.
    p.depth = std::round(p.depth * 10.0f) / 10.0f;
    p.period = std::round(p.period * 1000.0) / 1000.0;
    c.pulls.push_back(p);
    return c;
}

} // namespace pz::app
