/*
 * Collects development lines in one shared text widget through static calls. Add and Clear both
 * switch the widget's parent panel.
 */
#include "game/hud/DebugText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace pz {

void DebugText::OnFirstStart() {
    m_Label = GetComponent<Text>();
    ShowPanel(false);
}

void DebugText::Add(const std::string& s) {
    Text* label = m_Label.Get();
    if (!label)
        return;
    std::string text = label->GetText();
    // The separator goes in only between lines, so the first line has no blank one above it.
    if (!text.empty())
        text += '\n';
    text += s;
    label->SetText(std::move(text));
    ShowPanel(true);
}

void DebugText::Clear() {
    Text* label = m_Label.Get();
    if (!label)
        return;
    label->SetText("");
    ShowPanel(false);
}

void DebugText::ShowPanel(bool visible) {
    Text* label = m_Label.Get();
    if (!label)
        return;
    if (Transform* parent = label->GetTransform().Parent())
        parent->GetGameObject().SetActive(visible);
}

} // namespace pz
