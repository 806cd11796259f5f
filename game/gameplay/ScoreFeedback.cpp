/*
 * Turns tricks into score, feed lines and objective progress. The static calls pick a row of
 * m_Entries, by event alone or by event and param, and most pass it to Show, which awards it only
 * in an active session on a level with the coin feed; Record adds to the score without those
 * checks. A search stops at the first match, so the order of the rows decides the reward. Where a
 * trick has an objective, it is notified before Show and advances even if Show then awards
 * nothing. Throw ids and awarded flags last until the next action phase starts.
 */
#include "game/gameplay/ScoreFeedback.h"

#include <algorithm>

#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/hud/Feed.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"

namespace pz {
namespace {
void Notify(const std::string& objectiveId) {
    if (PlayerData* player = PlayerData::Instance())
        player->NotifyObjectiveProgress(objectiveId, true, {1.0f}, true);
}
} // namespace

void ScoreFeedback::OnCreate() {
    m_Instance = this;
}

void ScoreFeedback::OnFirstStart() {
    m_Subscriptions += Gameflow::OnActionPhaseStart.Subscribe([this] { ResetLevel(); });
}

void ScoreFeedback::OnDestroy() {
    m_Subscriptions.Clear();
    if (m_Instance == this)
        m_Instance = nullptr;
}

void ScoreFeedback::ResetLevel() {
    // The session's score and key were cleared when the attempt began.
    m_WallFeedbackThrowIds.clear();
    m_KnockOffFeedbackThrowIds.clear();
    for (Entry& e : m_Entries)
        e.awarded = false;
}

// The pointer leads into m_Entries, so it holds only until the vector is changed.
ScoreFeedback::Entry* ScoreFeedback::FindFirst(Event event) {
    const auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                                 [event](const Entry& e) { return e.scoreEvent == event; });
    return it == m_Entries.end() ? nullptr : &*it;
}

// The label reaches only the feed; the score gets the row's own caption.
void ScoreFeedback::Show(Entry& e, const std::string& label) {
    if (!PlaySession::Current().Active)
        return;
    if (e.UniqueReward && e.awarded)
        return;
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!level || !level->enableCoinFeed)
        return;
    // Marked only after all checks have passed, so a trick refused by them does not use up a
    // unique reward.
    e.awarded = true;
    PlaySession::Current().Score.Add({e.scoreEvent, e.caption, e.coins});
    // Touches come many to a throw: they share one line that grows with the combo.
    Feed::Add(label, e.coins, e.scoreEvent == Event::Jab ? "Jab" : "");
}

// Neither reads nor sets the awarded flag, so UniqueReward does not limit these events.
void ScoreFeedback::Record(Event event) {
    if (const Entry* e = FindFirst(event))
        PlaySession::Current().Score.Add({e->scoreEvent, e->caption, e->coins});
}

void ScoreFeedback::Jab(int count) {
    ScoreFeedback* self = m_Instance;
    if (!self)
        return;
    Notify("JabObjects");
    // The sixth touch of a combo advances ScoreCombo6, and so on up to ten.
    if (count >= 5 && count <= 10)
        Notify("ScoreCombo" + std::to_string(count));
    for (Entry& e : self->m_Entries) {
        if (e.scoreEvent != Event::Jab)
            continue;
        // A param of 0 matches every count, so rows for particular counts must stand before it.
        // With rows 3 and then 0, the third touch shows its plain caption and the fourth shows the
        // other caption with x4.
        if (e.param == 0.0f) {
            self->Show(e, e.caption + " x" + std::to_string(count));
            return;
        }
        if (e.param == static_cast<float>(count)) {
            self->Show(e, e.caption);
            return;
        }
    }
}

void ScoreFeedback::KnockOff(float timeLeft, int throwID) {
    ScoreFeedback* self = m_Instance;
    if (!self)
        return;
    auto& seen = self->m_KnockOffFeedbackThrowIds;
    if (std::find(seen.begin(), seen.end(), throwID) != seen.end())
        return;
    // Noted before the rows are searched, so a throw that matches none is still used up.
    seen.push_back(throwID);
    // Rows must run from the smallest param up. With rows 1 and 3, a timeLeft of 0.5 takes the
    // first, 2 takes the second and 4 earns nothing.
    for (Entry& e : self->m_Entries)
        if (e.scoreEvent == Event::KnockOff && timeLeft <= e.param) {
            self->Show(e, e.caption);
            return;
        }
}

void ScoreFeedback::Teeter(float angle) {
    ScoreFeedback* self = m_Instance;
    if (!self)
        return;
    // Rows need rising params here too, or a wide limit would hide the narrower ones after it.
    // There is no limit per throw; only UniqueReward stops repeats.
    for (Entry& e : self->m_Entries)
        if (e.scoreEvent == Event::Teetering && angle <= e.param) {
            self->Show(e, e.caption);
            return;
        }
}

void ScoreFeedback::Overhang() {
    if (!m_Instance)
        return;
    // Without a row for the event, the objective does not advance either.
    if (Entry* e = m_Instance->FindFirst(Event::Overhang)) {
        Notify("ScoreOnTheEdge");
        m_Instance->Show(*e, e->caption);
    }
}

void ScoreFeedback::OneShot() {
    if (!m_Instance)
        return;
    if (Entry* e = m_Instance->FindFirst(Event::OneShot)) {
        Notify("NiceOneShots");
        m_Instance->Show(*e, e->caption);
    }
}

void ScoreFeedback::HitWall(int throwID) {
    ScoreFeedback* self = m_Instance;
    if (!self)
        return;
    // Kept apart from the knock-off ids, so one throw can earn both rewards.
    auto& seen = self->m_WallFeedbackThrowIds;
    if (std::find(seen.begin(), seen.end(), throwID) != seen.end())
        return;
    seen.push_back(throwID);
    if (Entry* e = self->FindFirst(Event::Rebound)) {
        Notify("ScoreOffTheWall");
        self->Show(*e, e->caption);
    }
}

void ScoreFeedback::FlipShot(int degrees) {
    ScoreFeedback* self = m_Instance;
    if (!self)
        return;
    // Rows ordered from the largest param down give each flip the best row it reaches.
    for (Entry& e : self->m_Entries) {
        // With rows 1080, 720 and 360, a flip of 800 degrees skips the first and takes the second.
        if (e.scoreEvent != Event::FlipShot || static_cast<float>(degrees) < e.param)
            continue;
        // The caption's wording, not the angle, selects the objectives, so rewording a row can
        // change which ones advance. A triple also counts as a double and as a plain flip.
        if (e.caption.find("Triple") != std::string::npos) {
            Notify("ScoreTripleFlipShot");
            Notify("ScoreDoubleFlipShot");
        } else if (e.caption.find("Double") != std::string::npos) {
            Notify("ScoreDoubleFlipShot");
        }
        Notify("ScoreFlipShot");
        self->Show(e, e.caption);
        return;
    }
}

void ScoreFeedback::HitCeiling() {
    if (!m_Instance)
        return;
    if (Entry* e = m_Instance->FindFirst(Event::Ceiling)) {
        Notify("ScoreCeilingHit");
        m_Instance->Show(*e, e->caption);
    }
}

void ScoreFeedback::BackOnTheTable() {
    if (!m_Instance)
        return;
    if (Entry* e = m_Instance->FindFirst(Event::Boomerang)) {
        Notify("ScoreBackOnTheTable");
        m_Instance->Show(*e, e->caption);
    }
}

void ScoreFeedback::ScoreNet() {
    if (m_Instance)
        m_Instance->Record(Event::Net);
}

void ScoreFeedback::ScoreTableclothFracture() {
    if (m_Instance)
        m_Instance->Record(Event::TableclothFracture);
}

} // namespace pz
