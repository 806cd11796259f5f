/*
 * Walks one process-wide session through its attempts: BeginAttempt opens the ending,
 * DecideOutcome accepts or refuses a signal, and EndPhase closes the phase. The resolver lives
 * outside the session object, so Reset leaves it in place.
 */
#include "game/player/PlaySession.h"

#include "game/player/Counter.h"

namespace pz {

namespace {
PlaySession::LevelResolver s_Resolver = nullptr; // set once, by the level database
} // namespace

PlaySession& PlaySession::Current() {
    static PlaySession session;
    return session;
}

void PlaySession::SetLevelResolver(LevelResolver resolver) {
    s_Resolver = resolver;
}

void PlaySession::SetLevel(int rawLevel) {
    const ResolvedLevel resolved = s_Resolver ? s_Resolver(rawLevel) : ResolvedLevel{rawLevel, nullptr};
    m_Level = resolved.level;
    m_Record = resolved.record;
}

void PlaySession::ChooseLevel(int rawLevel) {
    SetLevel(rawLevel);
    // SetLevel leaves the attempt count alone; zeroing it here makes the next BeginAttempt count
    // 1.
    Attempts = 0;
    CollectedKey = false;
}

void PlaySession::BeginAttempt() {
    Active = true;
    m_Ending = Ending::Open;
    Attempts = Counter::Add(Attempts, 1);
    Stars = 0;
    Result = 0;
    CollectedKey = false;
    Score.Clear();
}

bool PlaySession::DecideOutcome(bool success, bool handleFlow) {
    // After EndPhase, a success without handleFlow is accepted once: it turns PhaseEnded into
    // Signalled, so repeating the call returns false.
    const bool accepted =
        m_Ending == Ending::Open || (m_Ending == Ending::PhaseEnded && success && !handleFlow);
    if (accepted)
        m_Ending = Ending::Signalled;
    return accepted;
}

void PlaySession::EndPhase() {
    Active = false;
    m_Ending = Ending::PhaseEnded;
}

void PlaySession::Reset() {
    *this = PlaySession{};
}

} // namespace pz
