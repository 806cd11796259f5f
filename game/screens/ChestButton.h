#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace pz {

class Button;
class ChestRoom;

// One chest of the chest room. A tap opens it through the room (which answers whether a key was
// there to open it); the chest then plays its opening, a jump and a burst, and hides itself so
// the prize beneath shows. Main thread.
class ChestButton final : public Component {
public:
    // Editor values.
    int Id = 0; // the chest's index in the room, and of its prize
    Ref<ChestRoom> m_ChestRoom;
    Ref<Button> m_Button;        // taken from the chest's object when empty
    float m_OpenDuration = 0.4f; // game seconds from the tap to the chest hiding

    // Bound to the chest: opens it once, while the room has a key for it.
    void OnClick();
    // Whether taps reach the chest; an opened chest never takes one again.
    void SetInteractable(bool interactable);
    // The chest is gone and its prize shows: at the end of the opening, or at once for a chest
    // that was opened before the room was (re)built.
    void HideChest();
    bool Pressed() const { return m_Pressed; }

protected:
    void OnCreate() override; // takes the button

private:
    Routine Open();

    bool m_Pressed = false;
};

} // namespace pz
