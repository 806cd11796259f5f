#include "game/screens/ChestButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/screens/ChestRoom.h"

namespace pz {

void ChestButton::OnCreate() {
    if (!m_Button)
        m_Button = GetComponent<Button>();
}

void ChestButton::OnClick() {
    ChestRoom* room = m_ChestRoom.Get();
    if (m_Pressed || !room)
        return;
    // Marked first: the room makes every chest not yet pressed untappable when this one used
    // the last key, and this one must not count among them.
    m_Pressed = true;
    if (!room->RevealContent(Id, true)) {
        m_Pressed = false;
        return;
    }
    if (Button* button = m_Button.Get())
        button->SetInteractable(false);
    if (GetGameObject().ActiveInHierarchy())
        StartRoutine(Open());
    else
        HideChest();
}

void ChestButton::SetInteractable(bool interactable) {
    if (Button* button = m_Button.Get())
        button->SetInteractable(interactable && !m_Pressed);
}

void ChestButton::HideChest() {
    m_Pressed = true;
    GetGameObject().SetActive(false);
}

Routine ChestButton::Open() {
    Transform& t = GetTransform();
    const Vector3 rest = t.LocalScale();
    // A squash, a jump past full size and a wobble: the lid bursting open, read at a glance.
    for (float time = 0.0f; time < m_OpenDuration; time += Time::DeltaTime()) {
        const float u = time / m_OpenDuration;
        const float squash = u < 0.25f ? 1.0f - 0.5f * u : 0.875f + 0.5f * (u - 0.25f);
        const float wobble = 0.06f * std::sin(u * 18.0f);
        t.SetLocalScale({rest.x * (squash + wobble), rest.y * (2.0f - squash), rest.z});
        co_await WaitForFrame();
    }
    t.SetLocalScale(rest);
    HideChest();
}

} // namespace pz
