#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace pz {

class Image;
class Text;

// The progress-gift meter: after a won level it fills PlayerData::ProgressFill by the gain of the
// level's star row and shows the value as a bar and a percentage. The value changes in memory
// only; the result screen saves it with the level's payout. Main thread.
class FillBox final : public Component {
public:
    // Editor values.
    Ref<Text> m_FillPercentLabel;
    Ref<Image> m_ProgressFill;
    float m_IntroDuration = 1.0f;
    float m_FillTime = 1.0f;
    float m_OutroDuration = 0.5f;
    bool m_FillOnStart = true; // off where a screen runs the fill itself

    // The meter's gain for `stars` with `unlocked` items of the gift page already owned, from
    // the progress-gift settings. A row or multiplier that is negative, NaN or above 1 (a whole
    // meter) is logged and no gain is given, so a typing slip never hands out gifts.
    static float Gain(int stars, int unlocked);
    // Remembers the meter's value, then runs the fill with no callback (the result screen).
    void Fill();
    // Runs the fill; `done(full)` once the meter has reached its target (the reveal screen).
    void ProgressionScreenFill(std::function<void(bool full)> done);
    // Puts ProgressFill back to the value Fill recorded.
    void Revert();
    // Whether a fill is under way.
    bool Filling() const { return m_Filling; }
    // The routine the reveal screen waits on; answers whether the meter is full.
    static Routine FillRoutine(Ref<FillBox> self, std::function<void(bool)> done);

protected:
    void OnFirstStart() override; // Fill(), unless m_FillOnStart is off

private:
    void Draw(float value);

    float m_PreviousFillValue = 0.0f;
    bool m_Filling = false;
};

} // namespace pz
