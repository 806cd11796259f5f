/*
 * Stacks rows of objects down a card in the order they were added and sizes the card to fit,
 * closing up rows that do not show. Update compares the rows showing now with those last arranged
 * and lays out again only when they differ, so a moved or resized object alone does not trigger
 * it.
 */
#include "game/widgets/ColumnLayout.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace pz {

namespace {
RectTransform* RectOf(GameObject* go) {
    return go ? dynamic_cast<RectTransform*>(&go->GetTransform()) : nullptr;
}
} // namespace

void ColumnLayout::AddRow(std::vector<GameObject*> objects, float gapAbove, bool reserved, float height) {
    Row row;
    for (GameObject* go : objects)
        row.objects.emplace_back(go);
    // The first object's height is read once, here; resizing it later leaves the row's height as
    // it was.
    if (height <= 0.0f && !objects.empty())
        if (const RectTransform* rect = RectOf(objects.front()))
            height = rect->Size().y;
    row.height = height;
    row.gapAbove = gapAbove;
    row.reserved = reserved;
    m_Rows.push_back(std::move(row));
    // An empty record differs from any list of rows, so the next Update arranges again.
    m_Arranged.clear();
}

void ColumnLayout::SetReserved(const GameObject* object, bool reserved) {
    for (Row& row : m_Rows)
        for (const Ref<GameObject>& go : row.objects)
            if (go.Get() == object)
                row.reserved = reserved;
}

std::vector<bool> ColumnLayout::Showing() const {
    std::vector<bool> showing;
    showing.reserve(m_Rows.size());
    for (const Row& row : m_Rows) {
        // A reserved row keeps its space even with every object inactive; otherwise one active
        // object is enough.
        bool shows = row.reserved;
        for (const Ref<GameObject>& go : row.objects)
            if (const GameObject* g = go.Get(); g && g->ActiveSelf() && !g->IsDestroying())
                shows = true;
        showing.push_back(shows);
    }
    return showing;
}

float ColumnLayout::Height() const {
    const std::vector<bool> showing = Showing();
    float y = m_Top;
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (showing[i])
            y += m_Rows[i].gapAbove + m_Rows[i].height;
    return y + m_Bottom;
}

void ColumnLayout::Arrange() {
    m_Arranged = Showing();
    float y = m_Top;
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        const Row& row = m_Rows[i];
        if (!m_Arranged[i])
            continue;
        y += row.gapAbove;
        for (const Ref<GameObject>& go : row.objects) {
            RectTransform* rect = RectOf(go.Get());
            if (!rect)
                continue;
            // The row's top edge at y below the card's top, whatever the object's pivot.
            const float x = rect->AnchoredPosition().x;
            rect->SetAnchors({rect->AnchorMin().x, 1.0f}, {rect->AnchorMax().x, 1.0f});
            // With y = 20, height 40 and pivot 0.5 this gives -40, the centre of a 40-high object
            // whose top is at -20.
            rect->SetAnchoredPosition({x, -y - row.height * (1.0f - rect->Pivot().y)});
        }
        y += row.height;
    }
    if (auto* card = dynamic_cast<RectTransform*>(&GetTransform()))
        card->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, y + m_Bottom);
}

void ColumnLayout::Update() {
    if (Showing() != m_Arranged)
        Arrange();
}

} // namespace pz
