#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace pz {

// Recognises directional swipes of the primary pointer and raises their ids (the customization
// menu turns pages with them). Plays no part in steering the cat. Samples every frame.
class SwipeDetector final : public Component {
public:
    // One pointer sample: screen pixels and real seconds since start-up.
    struct TouchStamp {
        Vector2 position{0.0f};
        float timeStamp = 0.0f;
    };

    // A swipe to recognise.
    struct SwipeData {
        std::string id;
        // Minimum and maximum direction in degrees: 0 is straight up, counter-clockwise positive
        // (90 is left, -90 is right).
        Vector2 angle{0.0f};
        bool release = false;     // recognised when the finger lifts (true) or while it moves
        float maxTime = 0.0f;     // seconds: the qualifying movement must be this recent
        float minDistance = 0.0f; // pixels of straight-line travel

        // True when the newest samples, walked back in segments of at least 10 pixels that all
        // point inside the angle window, reach minDistance within maxTime before `time`.
        bool Evaluate(const std::vector<TouchStamp>& data, float time) const;
    };

    // Raised with the id of every swipe that passes; listeners must not destroy the detector.
    static Event<std::string> OnSwipe;

    std::vector<SwipeData> m_Swipes; // editor

    const std::vector<TouchStamp>& Samples() const { return m_Input; }

protected:
    void Update() override;

private:
    void Stamp(const Vector2& position, float time) { m_Input.push_back({position, time}); }
    void Raise(bool release, float time) const;

    std::vector<TouchStamp> m_Input; // samples of the current touch, oldest first
};

} // namespace pz
