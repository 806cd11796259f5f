/*
 * Works out what a won level pays from its base reward or collected coins and the tricks awarded.
 * PayoutFor takes the sorted awards from Lines and keeps a running reward, clamped at each step.
 */
#include "game/player/ScoreModel.h"

#include <algorithm>

#include "game/data/LevelSettings.h"

namespace pz {

namespace {
int Within(long long coins) {
    return static_cast<int>(std::clamp<long long>(coins, 0, ScoreModel::MaxPayout));
}
} // namespace

int ScoreModel::Payout::Multiplied(float multiplier) const {
    // Clamped while still a double, since converting an out-of-range value to int is undefined.
    // Fractions are cut: 2.5 times 101 pays 252.
    const double multiplied = static_cast<double>(multiplier) * static_cast<double>(total);
    return static_cast<int>(std::clamp(multiplied, 0.0, static_cast<double>(MaxPayout)));
}

std::vector<ScoreModel::Award> ScoreModel::Lines() const {
    std::vector<Award> lines = m_Awards;
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Award& a, const Award& b) { return a.coins < b.coins; });
    return lines;
}

int ScoreModel::TrickCoins() const {
    int total = 0;
    for (const Award& award : m_Awards)
        total += award.coins;
    return total;
}

ScoreModel::Payout ScoreModel::PayoutFor(const LevelSettings* level, int stars, int collectedCoins) const {
    Payout payout;
    if (collectedCoins > 0) {
        payout.base = Within(collectedCoins);
    } else if (level) {
        long long base = level->baseReward;
        for (size_t i = 0; i < level->starBonus.size() && static_cast<int>(i) < stars; ++i)
            base = std::min<long long>(MaxPayout, base + level->starBonus[i]);
        payout.base = Within(base);
    }
    payout.lines = Lines();
    int reward = payout.base;
    for (const Award& line : payout.lines) {
        // Added as long long so the sum cannot overflow before the clamp. A base of 130 with
        // tricks of 5 and 20 gives afterLine {135, 155} and a total of 155.
        reward = Within(static_cast<long long>(reward) + line.coins);
        payout.afterLine.push_back(reward);
    }
    payout.total = reward;
    return payout;
}

} // namespace pz
