#include "game/screens/PauseControl.h"

#include "engine/input/Keyboard.h"
#include "engine/input/WindowFocus.h"
#include "game/screens/PauseScreen.h"

namespace pz {

void PauseControl::OnFirstStart() {
    m_Focus = WindowFocus::OnFocusChanged.Subscribe([](bool focused) {
        // Coming back is the player's call: the pause screen waits for them.
        if (!focused)
            PauseScreen::Pause("focus lost");
    });
}

void PauseControl::Update() {
    if (Keyboard::GetKeyDown(Key::Escape) || Keyboard::GetKeyDown(Key::P))
        PauseScreen::TogglePause();
}

void PauseControl::OnDestroy() {
    m_Focus = Subscription();
}

} // namespace pz
