#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace pz {

class Animator;
class Text;

// The banner that introduces a special level (hoops, table cloth, boss, coin rush) as its
// attempt starts: the flow raises Gameflow::OnShowLevelIntro, the banner sets its texts from the
// settings, plays in, stays DisplayTime game seconds, plays out (trigger "Out") and hides itself
// when its animation reports "LevelIntroDone". One instance; it lives in the game scenes. Main
// thread.
class LevelIntro final : public Component {
public:
    // Editor values.
    Ref<Text> LevelText;
    Ref<Text> DetailText;
    float DisplayTime = 2.0f;

    static LevelIntro* Instance() { return s_Instance; }

    // Shows the banner for the current level when its mode has one.
    static void ShowLevelIntro();
    // The banner texts of the current level's mode (first match: hoops, table cloth, boss, coin
    // rush); false for a level without a banner.
    bool SetText();
    // Waits DisplayTime game seconds, then plays the banner out.
    static Routine PlayAnimation(Ref<LevelIntro> self);

    bool Showing() const;

protected:
    // Replaces an older instance, listens, shows its first child and hides its own object.
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnAnimationCallback(const std::string& key);

    static inline LevelIntro* s_Instance = nullptr;
    Ref<Animator> m_Animator;
    RoutineHandle m_PlayAnimation;
    Subscriptions m_Subscriptions;
};

} // namespace pz
