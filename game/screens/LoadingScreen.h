#pragma once

#include "engine/core/Component.h"

namespace pz {

// The loading screen shown at boot: it survives the scene loads behind it, fills its bar over
// m_MinimumLoadTime seconds of real time, then reports the loading done and removes itself.
class LoadingScreen final : public Component {
public:
    float m_MinimumLoadTime = 1.5f;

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
