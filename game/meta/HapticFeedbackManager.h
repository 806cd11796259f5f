#pragma once

#include "engine/core/Component.h"

namespace pz {

// Sends haptic patterns to the device while the player's vibrations option is on. One
// instance, kept across scene loads, owns the device support. Main thread.
class HapticFeedbackManager final : public Component {
public:
    // Same numbering as the device layer's patterns.
    enum class FeedbackType {
        Selection = 0,
        Success = 1,
        Warning = 2,
        Failure = 3,
        LightImpact = 4,
        MediumImpact = 5,
        HeavyImpact = 6,
        None = 7,
    };

    static HapticFeedbackManager* Instance() { return m_Instance; }

    // Plays the pattern when vibrations are on (also with no player record yet: a new record
    // has them on); otherwise nothing. Never falls back to a plain vibration.
    static void Feedback(FeedbackType type = FeedbackType::LightImpact);

protected:
    void OnCreate() override;  // registers, survives scene loads, starts device support
    void OnDestroy() override; // releases device support and the slot, when it holds it

private:
    static inline HapticFeedbackManager* m_Instance = nullptr;
};

} // namespace pz
