#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class AudioSource;

// Loops the background music for the whole run, audible only while the player's music option is
// on (the ad player turns that option off while an ad shows).
class MusicPlayer final : public Component {
public:
    float m_Volume = 0.35f; // under the effects, which carry the game's feedback

protected:
    void OnFirstStart() override;
    void Update() override;

private:
    Ref<AudioSource> m_Source;
};

} // namespace pz
