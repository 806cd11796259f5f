#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace pz {

// Lays its active children out in a centred horizontal row, m_Spacing apart (the page
// indicator's notches, which arrive stacked on the indicator). Rearranges only when the set of
// active children changes. Main thread.
class RowLayout final : public Component {
public:
    float m_Spacing = 50.0f; // between child centres, in the parent's units

protected:
    void Update() override;

private:
    std::vector<uint64_t> m_Arranged; // instance ids of the row at the last arrangement
};

} // namespace pz
