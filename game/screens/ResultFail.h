#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class Text;
class ThumbnailCrossPromo;

// The screen after a lost level: names the level and why it was lost, and restarts the same
// level (behind an interstitial when one is due). Nothing is paid or settled here. Main thread.
class ResultFail final : public Component {
public:
    // Editor values.
    Ref<Text> m_LevelLabel;
    Ref<Text> m_FailLabel;
    std::vector<std::string> m_FailMessages; // by the session's Result: 0 time ran out, 1 no props
    Ref<ThumbnailCrossPromo> m_ThumbNailCrossPromo;

    // The continue button.
    void OnContinue();
    // The continue button has been pressed: later presses do nothing.
    bool HasContinued() const { return m_Continued; }

protected:
    void OnFirstStart() override;
    void Update() override;

private:
    bool m_PlayingCrossPromo = false;
    bool m_Continued = false;
};

} // namespace pz
