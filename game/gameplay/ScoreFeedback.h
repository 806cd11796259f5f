#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/player/ScoreModel.h"

namespace pz {

// The table's pricing of tricks: each trick found on the table is priced by the first matching
// row of the designer table, awarded in the play session's score (PlaySession::Score), shown as a
// line of the trick feed and reported to the objectives. The static operations act on the
// active instance and do nothing without one. Main thread.
class ScoreFeedback final : public Component {
public:
    using Event = ScoreEvent;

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

    std::vector<Entry> m_Entries; // the designer table, searched in order

protected:
    void OnCreate() override;     // becomes the active instance
    void OnFirstStart() override; // starts the table afresh at every action-phase start
    void OnDestroy() override;    // releases the instance when it holds it

private:
    Entry* FindFirst(Event e);
    void Show(Entry& e, const std::string& label);
    void Record(Event e);
    void ResetLevel();

    // The enabled pricing table; set by OnCreate, cleared by OnDestroy.
    static inline ScoreFeedback* m_Instance = nullptr;
    std::vector<int> m_WallFeedbackThrowIds;
    std::vector<int> m_KnockOffFeedbackThrowIds;
    Subscriptions m_Subscriptions;
};

} // namespace pz
