/*
 * Instantiates one notch per page and links the notches into a radio group, so that choosing a
 * page is a press on its notch. InitDisplay must run before SetValue has anything to select, and
 * it starts from a cleared row each time. Disabling the component also destroys the notches, so a
 * display shown again needs a new InitDisplay.
 */
#include "game/widgets/PageIndicator.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/widgets/ToggleGroup.h"

namespace pz {

void PageIndicator::InitDisplay(int count) {
    ClearNotches();
    if (count <= 0 || (count == 1 && !m_DisplaySinglePageNotch))
        return;
    if (!NotchTemplate) {
        Log::Error("PageIndicator on " + GetGameObject().Name() + ": no notch template; no notch is shown.");
        return;
    }
    for (int i = 0; i < count; ++i) {
        GameObject* notch = NotchTemplate->Instantiate(&GetTransform());
        if (!notch)
            continue;
        ToggleGroup* member = notch->GetComponent<ToggleGroup>();
        if (!member) {
            Log::Error("PageIndicator on " + GetGameObject().Name() +
                       ": the notch template has no ToggleGroup.");
            pz::Destroy(notch);
            continue;
        }
        Transform& t = notch->GetTransform();
        // Every notch starts at the indicator's own origin; spacing them out is left to a layout.
        t.SetLocalPosition(Vector3(0.0f));
        t.SetLocalScale(Vector3(1.0f));
        t.SetLocalRotation(Quaternion(1, 0, 0, 0));
        notch->SetName("PageIndicator_" + std::to_string(i));
        m_Spawned.emplace_back(member);
    }
    // Linking needs a second pass because each notch refers to those built after it as well. With
    // three notches, notch 1 gets 0 and 2.
    for (size_t i = 0; i < m_Spawned.size(); ++i) {
        ToggleGroup* member = m_Spawned[i].Get();
        member->OtherToggles.clear();
        for (size_t j = 0; j < m_Spawned.size(); ++j)
            if (j != i)
                member->OtherToggles.push_back(m_Spawned[j]);
    }
}

void PageIndicator::SetValue(int index) {
    if (index < 0 || index >= static_cast<int>(m_Spawned.size()))
        return;
    // The press also deselects the other notches, through the links made in InitDisplay.
    if (ToggleGroup* notch = m_Spawned[static_cast<size_t>(index)].Get())
        notch->OnPress();
}

void PageIndicator::ClearNotches() {
    for (auto it = m_Spawned.rbegin(); it != m_Spawned.rend(); ++it)
        if (ToggleGroup* notch = it->Get())
            pz::Destroy(&notch->GetGameObject());
    m_Spawned.clear();
}

void PageIndicator::OnDisable() {
    ClearNotches();
}

} // namespace pz
