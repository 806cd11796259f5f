#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;
class RectTransform;
class Slider;
class Text;

// The loading screen shown at boot: it survives the scene loads behind it, fills its bar and its
// percentage over m_MinimumLoadTime seconds of real time, then reports the loading done and
// removes itself. With cross-promotion on (GameSettings Ads.UseCrossPromo) the publisher's
// promotion plays in its frame instead, and the loading is done the moment it closes, however
// short it was; the screen then stays, invisible and inert, for the rest of the run. Main thread.
class LoadingScreen final : public Component {
public:
    // Editor values.
    float m_MinimumLoadTime = 1.5f;
    Ref<Slider> m_LoadingBar;
    Ref<Text> m_LoadingPercent;           // left empty in the editor: never filled
    Ref<GameObject> m_LoadingRoot;        // its canvas group goes to alpha 0 after a promotion
    Ref<RectTransform> m_CrossPromoFrame; // where the promotion plays

    float Progress() const { return m_Progress; }
    bool Done() const { return m_LoadingDone; }
    bool PlayingCrossPromo() const { return m_PlayingCrossPromo; }

protected:
    void OnFirstStart() override;
    void Update() override;

private:
    void OnCrossPromoDone();

    double m_StartTime = 0;
    float m_Progress = 0;
    bool m_PlayingCrossPromo = false;
    bool m_LoadingDone = false;
};

} // namespace pz
