#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/meta/AudioInstance.h"
#include "game/player/PlayerData.h"

namespace pz {

class Image;
class Toggle;

// A settings switch for one of the player's options (music, sounds, vibrations): it shows the
// saved option, and the player's flips are saved and applied at once. Main thread.
class ToggleOption final : public Component {
public:
    // Editor values.
    PlayerData::Option Option = PlayerData::Option::Music;
    AudioInstance m_SFX; // the click

    // Stores a flip by the player in PlayerData.Options, saves, applies it and clicks; a change
    // made while reading the saved option only refreshes the pictures.
    void OnValueChanged(bool value);

    Toggle* GetToggle() const { return m_Toggle.Get(); }
    // 0: the "off" look, 1: the "on" look.
    Image* Picture(int index) const;

protected:
    // Takes the toggle and the pictures under it, sets the toggle from the saved option (on
    // without a record) and listens to it.
    void OnCreate() override;

private:
    void Refresh();

    Ref<Toggle> m_Toggle;
    std::vector<Ref<Image>> m_TogglePictures;
    bool m_IsPlayerUpdate = false;
    Subscriptions m_Subscriptions;
};

} // namespace pz
