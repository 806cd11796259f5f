#pragma once

#include <string>
#include <vector>

namespace pz {

class LevelSettings;

// The tricks the table scores (the designer's table prices each one).
enum class ScoreEvent : int {
    Jab = 0,
    KnockOff = 1,
    Teetering = 2,
    Overhang = 3,
    OneShot = 4,
    Rebound = 5,
    FlipShot = 6,
    Ceiling = 7,
    Boomerang = 8,
    Net = 9,
    TableclothFracture = 10,
};

// The score of one attempt: the tricks awarded on the table, each with its caption and coins,
// and what a won level pays for them. The table's pricing (ScoreFeedback) adds the awards; the
// HUD and the result screen only read. Part of the play session.
class ScoreModel {
public:
    struct Award {
        ScoreEvent scoreEvent = ScoreEvent::Jab;
        std::string caption;
        int coins = 0;
    };

    // What the result screen pays, worked out once: the base, then each trick line in the order
    // the screen lists them with the reward as it stands after that line, then the total.
    struct Payout {
        int base = 0;               // base reward and star bonus, or the coins of a coin rush
        std::vector<Award> lines;   // the tricks, cheapest first
        std::vector<int> afterLine; // the reward once lines[i] is counted
        int total = 0;              // the reward once every line is counted
        // The total times the rewarded video's multiplier, within MaxPayout.
        int Multiplied(float multiplier) const;
    };

    // The most one level may pay, whatever the content and the multiplier say.
    static constexpr int MaxPayout = 100000000;

    void Add(Award award) { m_Awards.push_back(std::move(award)); }
    void Clear() { m_Awards.clear(); }
    // The awards in the order they were made, once per award.
    const std::vector<Award>& Awards() const { return m_Awards; }
    // The awards sorted by coins, cheapest first (equal coins in the order awarded).
    std::vector<Award> Lines() const;
    // The coins of every award: the attempt's trick score.
    int TrickCoins() const;
    // The payout of a won level: a coin rush that collected coins pays those, any other the base
    // reward plus the bonus of each star earned; every trick adds its coins. Each step stays
    // within 0 and MaxPayout; level may be null (no base).
    Payout PayoutFor(const LevelSettings* level, int stars, int collectedCoins) const;

private:
    std::vector<Award> m_Awards;
};

} // namespace pz
