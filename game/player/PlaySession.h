#pragma once

namespace pz {

// The run in progress as the player record sees it: the raw level being played and its count
// of attempts. That state belongs to the flow (GameInstance), which stands above the record, so
// the flow registers itself here instead of being called by name. Main thread only.
class PlaySession {
public:
    virtual ~PlaySession() = default;

    virtual int Level() const = 0;        // the raw level being played
    virtual void SetLevel(int level) = 0; // play this raw level from now on
    virtual void ResetAttempts() = 0;     // the current level counts its attempts from 0 again

    // The registered session; with none, a plain one that keeps only the level number.
    static PlaySession& Current();
    // Registers session (null: back to the plain one); it must outlive its registration.
    static void Register(PlaySession* session);
};

} // namespace pz
