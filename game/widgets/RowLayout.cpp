/*
 * Checks each frame which children are active and spaces them evenly around the parent's origin
 * when that list has changed. The ids of the last arranged row are the only state kept.
 */
#include "game/widgets/RowLayout.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace pz {

void RowLayout::Update() {
    std::vector<Transform*> row;
    for (Transform* child : GetGameObject().GetTransform().Children())
        if (child->GetGameObject().ActiveSelf() && !child->GetGameObject().IsDestroying())
            row.push_back(child);
    std::vector<uint64_t> ids;
    ids.reserve(row.size());
    // Ids are compared in child order, so a reordering also triggers a new arrangement, while a
    // changed m_Spacing alone does not.
    for (const Transform* child : row)
        ids.push_back(child->GetGameObject().InstanceId());
    if (ids == m_Arranged)
        return;
    m_Arranged = std::move(ids);
    // Four children 50 apart start at -75 and end at 75.
    const float left = -0.5f * m_Spacing * static_cast<float>(row.size() > 0 ? row.size() - 1 : 0);
    for (size_t i = 0; i < row.size(); ++i) {
        const float x = left + m_Spacing * static_cast<float>(i);
        // Template copies have plain transforms; elements built in place have rectangles.
        if (auto* rect = dynamic_cast<RectTransform*>(row[i]))
            rect->SetAnchoredPosition({x, 0.0f});
        else
            row[i]->SetLocalPosition({x, 0.0f, 0.0f});
    }
}

} // namespace pz
