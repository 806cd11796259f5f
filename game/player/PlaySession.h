#pragma once

#include "game/player/ScoreModel.h"

namespace pz {

class LevelSettings;

// One run's state that is never saved: the level being played and its record, the attempt at
// it, what the attempt has collected and its score. The process has one session (Current()):
// the flow opens and ends attempts and sets the level, the table writes what happens on it, the
// HUD and the screens read it. A raw level number becomes a level and its record through the
// flow's level database (GameInstance), which registers itself as the resolver while the program
// starts; the record stands below the flow and reaches it only through this. Main thread only.
class PlaySession {
public:
    // What the level database makes of a raw level number: the level to play (one with a
    // content fault gives way to the next clean one) and its record (null when there is none).
    struct ResolvedLevel {
        int level = 0;
        const LevelSettings* record = nullptr;
    };
    using LevelResolver = ResolvedLevel (*)(int rawLevel);

    // The session of this process.
    static PlaySession& Current();
    // Registers the level database (null: a level is its raw number, with no record).
    static void SetLevelResolver(LevelResolver resolver);

    // The raw level being played, and its record (null when there is none).
    int Level() const { return m_Level; }
    const LevelSettings* Record() const { return m_Record; }
    // Plays this raw level from now on, as the level database resolves it.
    void SetLevel(int rawLevel);
    // Plays record as the current level without resolving it (tools and tests).
    void SetRecord(const LevelSettings* record) { m_Record = record; }

    // The attempt, opened by Gameflow::StartActionPhase.
    bool Active = false;       // an action phase is running
    int Attempts = 0;          // attempts at the current level since it was last won
    int Stars = 0;             // star rating of the attempt
    int Result = 0;            // 1 won, 0 owner arrived, -1 no props left
    bool CollectedKey = false; // a key level's key was picked up

    // What the table counts during an attempt; each counter's writer starts it afresh.
    float TimeLeft = 0.0f;  // the owner's countdown in seconds (100 until the first touch)
    int CollectedCoins = 0; // coins picked up in a coin rush
    int CoinsLeft = 0;      // coin-rush coins still on the table
    int Fractured = 0;      // props broken in the attempt
    int StarsPickedUp = 0;  // stars collected in the level (PickupStar)
    int Nets = 0;           // props thrown through a hoop, all hoops together (CasketballHoop)

    // The tricks awarded in the attempt, and the payout of a won level.
    ScoreModel Score;
    // What the result screen pays for the current attempt: the level's record, its stars, the
    // coins collected and the tricks.
    ScoreModel::Payout Payout() const { return Score.PayoutFor(m_Record, Stars, CollectedCoins); }

    // Opens an attempt at the current level: active and counted, its stars, result, key and
    // score cleared (the table's counters are started by their writers).
    void BeginAttempt();
    // The current level counts its attempts from 0 again.
    void ResetAttempts() { Attempts = 0; }
    // Back to the state at start-up, the resolver kept (tests, tools).
    void Reset();

private:
    int m_Level = 0;
    const LevelSettings* m_Record = nullptr;
};

} // namespace pz
