// Cutting a prop-sized model of three parts into pieces, as a breakable prop template does once
// when it is first built.
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshCutter.h"

namespace {

void BM_CutMugIntoPieces(benchmark::State& state) {
    using pz::Matrix4;
    const std::vector<pz::MeshCutter::Source> sources = {
        {pz::Mesh::Cylinder(0.5f, 1.0f, 20),
         glm::scale(glm::translate(Matrix4(1), {0, 0.09f, 0}), {0.17f, 0.18f, 0.17f})},
        {pz::Mesh::Cylinder(0.5f, 1.0f, 20),
         glm::scale(glm::translate(Matrix4(1), {0, 0.18f, 0}), {0.15f, 0.005f, 0.15f})},
        {pz::Mesh::Torus(0.045f, 0.014f, 24, 10),
         glm::rotate(glm::translate(Matrix4(1), {0, 0.09f, 0.09f}), glm::radians(90.0f), {0, 0, 1})},
    };
    // Typed in by hand from the parts above, so change both together: the wide cylinder reaches
    // 0.5 * 0.17 = 0.085 to each side, and the ring reaches z = 0.09 + 0.045 + 0.014 = 0.149,
    // rounded up to 0.15.
    const pz::Mesh::Bounds bounds{{-0.085f, 0, -0.085f}, {0.085f, 0.18f, 0.15f}};
    // Made before the timed loop, so every iteration repeats the same cuts and building the planes
    // is not counted.
    const auto planes = pz::MeshCutter::RandomPlanes(bounds, static_cast<int>(state.range(0)), 7);
    size_t pieces = 0;
    for (auto _ : state) {
        const auto chunks = pz::MeshCutter::Cut(sources, planes);
        pieces = chunks.size();
        // Only the size is read otherwise, so this keeps the compiler from dropping work on the
        // chunks.
        benchmark::DoNotOptimize(chunks.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_CutMugIntoPieces)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
