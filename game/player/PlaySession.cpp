#include "game/player/PlaySession.h"

namespace pz {

namespace {

// Stands in until the flow registers, so the record works on its own (tools, tests).
class PlainSession final : public PlaySession {
public:
    int Level() const override { return m_Level; }
    void SetLevel(int level) override { m_Level = level; }
    void ResetAttempts() override {}

private:
    int m_Level = 0;
};

PlainSession s_Plain;
PlaySession* s_Current = nullptr;

} // namespace

PlaySession& PlaySession::Current() {
    return s_Current ? *s_Current : s_Plain;
}

void PlaySession::Register(PlaySession* session) {
    s_Current = session;
}

} // namespace pz
