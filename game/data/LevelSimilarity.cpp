/*
 * Decides whether two levels are so alike that they play as near copies. NearCopies first compares
 * mode, props and timer, then matches the placements of each kind by position and requires the
 * mean distance of every kind to stay under a limit. One differing kind is enough to tell the
 * levels apart. The functions keep no state and only read the levels.
 */
#include "game/data/LevelSimilarity.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace pz {

namespace {

// The z of 0 lets flat placements share the distance function with barriers and coin grids, which
// have three coordinates.
std::vector<Vector3> Points(const std::vector<LevelSettings::StarSetup>& list) {
    std::vector<Vector3> out;
    for (const LevelSettings::StarSetup& s : list)
        out.emplace_back(s.location.x, s.location.y, 0.0f);
    return out;
}

// The props a level spawns, as a multiset: lower-cased (templates are named in any case) and
// sorted. A level without a list spawns its single prop.
std::vector<std::string> Props(const LevelSettings& level) {
    std::vector<std::string> props = level.props.empty() ? std::vector<std::string>{level.prop} : level.props;
    // Repeated props count, so {mug, mug} differs from {mug}, while {Mug, vase} equals {Vase,
    // mug}. The lambda takes unsigned char because tolower is undefined for negative values.
    for (std::string& p : props)
        std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return std::tolower(c); });
    std::sort(props.begin(), props.end());
    return props;
}

// Orders two points the same way whichever list they come from, so ties break alike.
bool Before(const Vector3& p, const Vector3& q) {
    return std::tie(p.x, p.y, p.z) < std::tie(q.x, q.y, q.z);
}

} // namespace

// The first match wins, so a record with both a coin rush and a boss counts as a coin rush.
std::string LevelSimilarity::Mode(const LevelSettings& level) {
    if (!level.coinRush.empty())
        return "coin rush";
    if (!level.bossID.empty())
        return "boss";
    if (level.CatsketBallTarget > 0)
        return "hoops";
    if (level.TableClothTarget > 0)
        return "table cloth";
    return "stars";
}

// Greedy matching: the closest free pair is taken first, which need not give the smallest total.
// On a line, a = {0, 3} and b = {2, 7} pair 3 with 2 (distance 1), leaving 0 with 7 (distance 7),
// so the mean is 4. Surplus points of the longer list are ignored, and an empty list gives 0.
float LevelSimilarity::MeanMatchedDistance(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    struct Pair {
        float distance;
        Vector3 low, high; // the two points, in Before order
        size_t i, k;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t k = 0; k < b.size(); ++k) {
            // Storing the points in a fixed order makes equal distances sort alike when a and b
            // are swapped.
            const bool first = Before(a[i], b[k]);
            pairs.push_back({glm::length(a[i] - b[k]), first ? a[i] : b[k], first ? b[k] : a[i], i, k});
        }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& p, const Pair& q) {
        if (p.distance != q.distance)
            return p.distance < q.distance;
        // Either direction being true means the low points differ; only when they are equal do the
        // high points decide.
        if (Before(p.low, q.low) || Before(q.low, p.low))
            return Before(p.low, q.low);
        return Before(p.high, q.high);
    });
    std::vector<bool> usedA(a.size()), usedB(b.size());
    double sum = 0.0;
    size_t matched = 0;
    for (const Pair& p : pairs) {
        if (usedA[p.i] || usedB[p.k])
            continue;
        usedA[p.i] = usedB[p.k] = true;
        sum += p.distance;
        ++matched;
    }
    return matched == 0 ? 0.0f : static_cast<float>(sum / static_cast<double>(matched));
}

bool LevelSimilarity::NearCopies(const LevelSettings& a, const LevelSettings& b, std::string* why) {
    // A gap of exactly MaxTimerGap still passes, whereas a mean of exactly MaxMeanDistance does
    // not.
    if (Mode(a) != Mode(b) || Props(a) != Props(b) || std::fabs(a.timer - b.timer) > MaxTimerGap)
        return false;
    const auto barriers = [](const LevelSettings& l) {
        std::vector<Vector3> out;
        for (const LevelSettings::BarrierSetup& s : l.barriers)
            out.push_back(s.location);
        return out;
    };
    const auto grids = [](const LevelSettings& l) {
        std::vector<Vector3> out;
        for (const LevelSettings::CoinRushSetup& g : l.coinRush)
            out.push_back(g.bottomleft);
        return out;
    };
    const struct {
        const char* kind;
        std::vector<Vector3> a, b;
    } kinds[] = {
        {"stars", Points(a.stars), Points(b.stars)},
        {"hoops", Points(a.casketballHoops), Points(b.casketballHoops)},
        {"keys", Points(a.keys), Points(b.keys)},
        {"barriers", barriers(a), barriers(b)},
        {"coin grids", grids(a), grids(b)},
    };
    float farthest = 0.0f;
    std::string farthestKind;
    for (const auto& k : kinds) {
        // Needed before matching, since MeanMatchedDistance would silently skip the surplus
        // points.
        if (k.a.size() != k.b.size())
            return false;
        const float mean = MeanMatchedDistance(k.a, k.b);
        if (mean >= MaxMeanDistance)
            return false;
        // With >= a kind is named even when all means are 0, and on a tie the later kind wins.
        // Empty kinds are passed over, so farthestKind stays empty only for levels without
        // placements.
        if (!k.a.empty() && mean >= farthest) {
            farthest = mean;
            farthestKind = k.kind;
        }
    }
    // Filled only when the answer is true; after false the caller's string is unchanged.
    if (why) {
        char text[160];
        if (farthestKind.empty())
            std::snprintf(text, sizeof text, "no placements, timers %g and %g s",
                          static_cast<double>(a.timer), static_cast<double>(b.timer));
        else
            std::snprintf(text, sizeof text, "%s a mean %.2f m apart (under %.2f), timers %g and %g s",
                          farthestKind.c_str(), static_cast<double>(farthest),
                          static_cast<double>(MaxMeanDistance), static_cast<double>(a.timer),
                          static_cast<double>(b.timer));
        *why = "the same mode (" + Mode(a) + "), props and placements: " + text;
    }
    return true;
}

} // namespace pz
