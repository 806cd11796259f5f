#pragma once

#include "engine/core/Component.h"

namespace pz {

// The banner that introduces special levels. No scene carries one yet, so Instance() is empty
// and the flow skips the intro.
class LevelIntro : public Component {
public:
    static LevelIntro* Instance() { return s_Instance; }
    static void ShowLevelIntro() {}

private:
    static inline LevelIntro* s_Instance = nullptr;
};

} // namespace pz
