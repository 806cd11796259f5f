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

    static MusicPlayer* Instance() { return s_Instance; }
    // Mutes or unmutes the music for the player's option now; the event log gets an "audio" line
    // when the music becomes audible or silent.
    static void Refresh();
    bool Audible() const { return m_Audible; }

protected:
    void OnFirstStart() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Apply();
    static inline MusicPlayer* s_Instance = nullptr;
    Ref<AudioSource> m_Source;
    bool m_Audible = false;
    bool m_Logged = false;
};

} // namespace pz
