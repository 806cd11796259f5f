#pragma once

#include <array>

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

    // The most stars a level may have (slots of StarThrowIDs).
    static constexpr int MaxStars = 10;

    // How far the attempt's ending has got. One place for every mode's ending (stars, owner,
    // coin rush, boss, hoops, cloth, skip, props running out): a prop that lands after the owner
    // came home cannot turn a lost attempt into a won one, nor end it twice.
    enum class Ending { Open, Signalled, PhaseEnded };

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
    // The player chose this raw level (the level selector, a reset save, a development jump):
    // it is played from its first attempt, with no key collected.
    void ChooseLevel(int rawLevel);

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
    // Per star Id, the throw number of the prop that collected it (PickupStar; a star's slot
    // starts afresh when the star is set up).
    std::array<int, MaxStars> StarThrowIDs{};
    // A key level's key is waiting on the table to be collected (PickupKey: set when the key is
    // set up, cleared when it is taken).
    bool KeyWaiting = false;
    // Seconds breaking props wait after the last star while the key waits (the key's explosion
    // delay, set when the key starts).
    float KeyWinDelay = 0.0f;

    // The tricks awarded in the attempt, and the payout of a won level.
    ScoreModel Score;
    // What the result screen pays for the current attempt: the level's record, its stars, the
    // coins collected and the tricks.
    ScoreModel::Payout Payout() const { return Score.PayoutFor(m_Record, Stars, CollectedCoins); }

    // Opens an attempt at the current level: active and counted, its ending open, its stars,
    // result, key and score cleared (the table's counters are started by their writers).
    void BeginAttempt();
    // The current level counts its attempts from 0 again.
    void ResetAttempts() { Attempts = 0; }

    // The ending of the attempt, moved by the flow (Gameflow) only: BeginAttempt opens it, an
    // accepted success or failure signal decides it, EndPhase closes the phase.
    Ending EndingReached() const { return m_Ending; }
    // The outcome of the attempt has been signalled, or its phase has ended.
    bool OutcomeDecided() const { return m_Ending != Ending::Open; }
    // Whether a success or failure signal may decide the outcome now: while the ending is open,
    // or once the phase has ended a success without handleFlow (a screen's skip). An accepted
    // signal marks the outcome decided.
    bool DecideOutcome(bool success, bool handleFlow);
    // The action phase is over: the attempt is no longer active.
    void EndPhase();
    // Back to the state at start-up, the resolver kept (tests, tools).
    void Reset();

private:
    int m_Level = 0;
    const LevelSettings* m_Record = nullptr;
    Ending m_Ending = Ending::Open;
};

} // namespace pz
