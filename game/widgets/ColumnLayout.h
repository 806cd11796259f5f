#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;

// Stacks a card's rows from its top edge down and sizes the card to hold them: a row whose
// objects are all hidden gives its height and the gap above it back, so a hidden row leaves no
// hole and the card shrinks around what shows (about its centre). A reserved row keeps its
// place while hidden (buttons that show later in the same visit). Each row's objects keep their
// x, horizontal anchors and pivot; they are anchored to the card's top. Rearranges only when the set of rows
// that show changes. Main thread.
class ColumnLayout final : public Component {
public:
    struct Row {
        std::vector<Ref<GameObject>> objects; // sharing the row; the first one's pivot places it
        float height = 0.0f;
        float gapAbove = 0.0f;
        bool reserved = false; // keeps its place while hidden
    };

    float m_Top = 0.0f;    // from the card's top edge to the first row's gap
    float m_Bottom = 0.0f; // below the last row that shows
    std::vector<Row> m_Rows;

    // Adds a row under the others; `height` 0 takes the first object's height.
    void AddRow(std::vector<GameObject*> objects, float gapAbove, bool reserved = false, float height = 0.0f);
    // A reserved row that will stay hidden for this visit gives its place back.
    void SetReserved(const GameObject* object, bool reserved);
    // Lays the rows out now.
    void Arrange();
    // The card's height for the rows that show.
    float Height() const;

protected:
    void Update() override;

private:
    std::vector<bool> Showing() const;

    std::vector<bool> m_Arranged;
};

} // namespace pz
