#pragma once

#include "engine/core/Component.h"

namespace pz {

// The banner that introduces special levels; it shows itself on Gameflow::OnShowLevelIntro.
// No scene carries one yet, so nobody hears that event and the flow skips the intro.
class LevelIntro : public Component {
public:
    static LevelIntro* Instance() { return s_Instance; }
    static void ShowLevelIntro() {}

private:
    static inline LevelIntro* s_Instance = nullptr;
};

} // namespace pz
