#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace pz {

// Turns the tricks found on the table into score events: each is priced by the first matching
// row of the designer table, recorded for the level, shown as a line of the trick feed and
// reported to the objectives. The recorded rows' coins are the level's score. The static
// operations act on the active instance and do nothing without one. Main thread.
class ScoreFeedback final : public Component {
public:
    enum class Event : int {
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

    // One designer row.
    struct Entry {
        Event scoreEvent = Event::Jab;
        std::string caption;
        float param = 0.0f; // selection parameter; its meaning depends on the event
        int coins = 1;
        bool UniqueReward = false; // awarded at most once per level
        bool awarded = false;      // runtime: awarded in this level
    };

    static ScoreFeedback* Instance() { return m_Instance; }

    // Score events, raised by the table's components.
    static void Jab(int count);                        // a scored paw touch, count in the combo
    static void KnockOff(float timeLeft, int throwID); // once per throw
    static void Teeter(float angle);
    static void Overhang();
    static void OneShot();
    static void HitWall(int throwID); // once per throw
    static void FlipShot(int degrees);
    static void HitCeiling();
    static void BackOnTheTable();
    static void ScoreNet();                // counts even without the coin feed; no feed line
    static void ScoreTableclothFracture(); // likewise

    // The rows awarded in this level, once per award, sorted by coins ascending.
    static std::vector<Entry> GetAllFeedbacks();
    // The level's score: the coins of every award.
    static int GetTotalCoins();

    std::vector<Entry> m_Entries; // the designer table, searched in order

protected:
    void OnCreate() override;     // becomes the active instance
    void OnFirstStart() override; // clears the score at every action-phase start
    void OnDestroy() override;    // releases the instance when it holds it

private:
    Entry* FindFirst(Event e);
    void Show(Entry& e, const std::string& label);
    void Record(Event e);
    void ResetLevel();

    static inline ScoreFeedback* m_Instance = nullptr;
    std::vector<Entry> m_AccumulatedFeedbacks;
    std::vector<int> m_WallFeedbackThrowIds;
    std::vector<int> m_KnockOffFeedbackThrowIds;
    Subscriptions m_Subscriptions;
};

} // namespace pz
