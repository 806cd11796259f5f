#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"

namespace pz {

bool Input::GetPointerDown() {
    const InputSystem* system = InputSystem::Current();
    return system && system->Down();
}

bool Input::GetPointer() {
    const InputSystem* system = InputSystem::Current();
    return system && system->Held();
}

bool Input::GetPointerUp() {
    const InputSystem* system = InputSystem::Current();
    return system && system->Up();
}

Vector2 Input::PointerPosition() {
    const InputSystem* system = InputSystem::Current();
    return system ? system->Position() : Vector2{0, 0};
}

bool Input::GetSecondaryPointerDown() {
    const InputSystem* system = InputSystem::Current();
    return system && system->SecondaryDown();
}

// Input's and Keyboard's key answers are the same state: a tool's F1 and the game's Escape both
// count a held key as one press.
bool Input::GetKeyDown(Key key) {
    const InputSystem* system = InputSystem::Current();
    return system && system->KeyDown(key);
}

bool Keyboard::GetKeyDown(Key key) {
    return Input::GetKeyDown(key);
}

bool Keyboard::GetKey(Key key) {
    const InputSystem* system = InputSystem::Current();
    return system && system->KeyHeld(key);
}

} // namespace pz
