#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;
class Slider;
class Text;

// The loading screen shown at boot: it survives the scene loads behind it, fills its bar and its
// percentage over m_MinimumLoadTime seconds of real time, then reports the loading done and
// removes itself. Main thread.
class LoadingScreen final : public Component {
public:
    // Editor values.
    float m_MinimumLoadTime = 1.5f;
    Ref<Slider> m_LoadingBar;
    Ref<Text> m_LoadingPercent; // left empty in the editor: never filled
    Ref<GameObject> m_LoadingRoot;

    float Progress() const { return m_Progress; }
    bool Done() const { return m_LoadingDone; }

protected:
    void OnFirstStart() override;
    void Update() override;

private:
    double m_StartTime = 0;
    float m_Progress = 0;
    bool m_PlayingCrossPromo = false;
    bool m_LoadingDone = false;
};

} // namespace pz
