#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

// A desktop player's ways to pause, on the HUD: Escape or P pauses and resumes (a key held down
// counts once), and a window minimised or put in the background pauses. Main thread.
class PauseControl final : public Component {
protected:
    void OnFirstStart() override; // listens to the window's focus
    void Update() override;       // the keys
    void OnDestroy() override;

private:
    Subscription m_Focus;
};

} // namespace pz
