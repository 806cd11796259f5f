#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace pz {

class Mesh;

// Builds a line chart of a series as a triangle mesh: one quad of the given thickness per
// segment between neighbouring values. Coordinates are those of the rectangle it is given;
// larger values lie nearer rect.y (the top, in a y-down overlay).
class ChartLineStrip {
public:
    // Room for up to maxValues values (at least one).
    explicit ChartLineStrip(int maxValues);

    // `values` is a ring buffer whose oldest entry is at startIndex. Empty: nothing changes.
    // Otherwise the mesh is rebuilt: n values give n - 1 segments from left to right, with the
    // value range max - min (at least 0.1). When there are more values than maxValues, only the
    // newest maxValues are drawn.
    void SetValues(const Rect& seriesRect, std::span<const float> values, int startIndex, float min,
                   float max, float thickness);

    // The mesh of the last SetValues (empty before the first).
    const std::shared_ptr<Mesh>& GetMesh() const { return m_Mesh; }
    // Its vertices (4 per segment) and triangle indices (6 per segment).
    const std::vector<Vector3>& Vertices() const { return m_Verts; }
    const std::vector<uint32_t>& Indices() const { return m_Indices; }
    int MaxValues() const { return m_MaxValues; }

private:
    int m_MaxValues;
    std::shared_ptr<Mesh> m_Mesh;
    std::vector<Vector3> m_Verts;
    std::vector<uint32_t> m_Indices;
};

} // namespace pz
