/*
 * Ties a Toggle to one saved player option and keeps two pictures in step with it. OnCreate loads
 * the option into the toggle and draws it; later changes arrive through the subscription, redraw
 * the pictures and, once m_IsPlayerUpdate is set, are stored, saved and applied.
 */
#include "game/widgets/ToggleOption.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/meta/GameOptions.h"
#include "game/player/SaveSystem.h"
#include "game/widgets/ToggleGroup.h"

namespace pz {

void ToggleOption::OnCreate() {
    m_Toggle = GetComponent<Toggle>();
    if (!m_Toggle) {
        Log::Error("ToggleOption on " + GetGameObject().Name() +
                   " has no Toggle; the option cannot be changed.");
        return;
    }
    // An image on the toggle's own object is left out, since it would shift the indices: the first
    // picture found below is the off look, the second the on look.
    for (Image* image : GetGameObject().GetComponentsInChildren<Image>(true))
        if (&image->GetGameObject() != &GetGameObject())
            m_TogglePictures.emplace_back(image);
    m_Subscriptions +=
        m_Toggle->OnValueChanged.Subscribe(this, [this](bool value) { OnValueChanged(value); });
    const PlayerData* player = PlayerData::Instance();
    m_Toggle->SetIsOnWithoutNotify(!player || player->GetOption(Option));
    Refresh();
    // Set last, so that nothing during setup counts as a flip by the player and writes a save.
    m_IsPlayerUpdate = true;
}

Image* ToggleOption::Picture(int index) const {
    if (index < 0 || index >= static_cast<int>(m_TogglePictures.size()))
        return nullptr;
    return m_TogglePictures[static_cast<size_t>(index)].Get();
}

void ToggleOption::Refresh() {
    const Toggle* toggle = m_Toggle.Get();
    const bool on = toggle && toggle->IsOn();
    for (int i = 0; i < 2; ++i) {
        Image* picture = Picture(i);
        if (!picture)
            continue;
        // Picture 1 shows when on and picture 0 when off: with on false, i = 0 gives false ==
        // false, which is true.
        const bool shown = (i == 1) == on;
        // Pictures that are members of a radio group show through it: exactly one stays selected.
        if (ToggleGroup* member = picture->GetGameObject().GetComponent<ToggleGroup>()) {
            // Only the picture to show is pressed; the press itself hides the other members of its
            // group.
            if (shown)
                member->OnPress();
        } else {
            picture->SetEnabled(shown);
        }
    }
}

void ToggleOption::OnValueChanged(bool value) {
    Refresh();
    if (!m_IsPlayerUpdate)
        return;
    PlayerData* player = PlayerData::Instance();
    if (!player) {
        Log::Warning("ToggleOption: no player record; the option is not saved.");
        return;
    }
    // The record must hold the new value before it is saved and applied.
    player->SetOption(Option, value);
    SaveSystem::Save();
    GameOptions::Apply();
    m_SFX.Play();
}

} // namespace pz
