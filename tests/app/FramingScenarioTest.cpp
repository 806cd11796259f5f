#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ChildProcess.h"
#include "app/Solutions.h"
#include "engine/core/FileUtil.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using pz::app::Solutions;

const std::string kSource = PAWZOLLA_SOURCE_DIR;

std::vector<int> ShippedLevelNumbers() {
    std::vector<std::string> faults;
    const pz::LevelContent content = pz::LevelContent::Read(
        [](const std::string& file) { return pz::FileUtil::ReadAll(kSource + "/content/" + file); }, faults);
    std::vector<int> numbers;
    for (const Solutions::Level& level : Solutions::RawLevels(content))
        numbers.push_back(level.number);
    return numbers;
}

struct Aspect {
    const char* name;
    int width, height;
};

// From tall phones to tablets.
const Aspect kAspects[] = {
    {"Phone9x21", 540, 1260},
    {"Phone9x19_5", 600, 1300},
    {"Phone9x16", 720, 1280},
    {"Tablet3x4", 768, 1024},
};

// The most of the screen's height that may lie between the safe area's top and the highest thing
// framed: the HUD's band and the margin (0.13 and about 0.02 of it), and a little for rounding.
// A picture centred on the camera's axis left about a third there on every screen.
constexpr double kMaxRoomAbove = 0.18;

// Far enough into the boot that the first level start (the front end's reset) has happened.
constexpr int kFramesToLevelStart = 120;
// Runs at once: the sanitizer build boots slowly, and the other aspects run beside this one.
constexpr size_t kBatch = 8;

// Whether a [x, y, w, h] rectangle keeps `margin` pixels inside the safe area.
bool Inside(const nlohmann::json& r, const nlohmann::json& safe, double margin) {
    const double x = r[0], y = r[1], w = r[2], h = r[3];
    const double sx = safe[0], sy = safe[1], sw = safe[2], sh = safe[3];
    return x >= sx + margin && y >= sy + margin && x + w <= sx + sw - margin && y + h <= sy + sh - margin;
}

class FramingScenarioTest : public ::testing::TestWithParam<Aspect> {};

// Every level, started on this screen, frames what the player must see inside the safe area
// with a margin: the cat, the props, every pickup, the boss and the owner's whole walk; and no
// more than the HUD's band and the margin lie empty above it.
TEST_P(FramingScenarioTest, EveryLevelFramesItsPlayInsideTheSafeArea) {
    const Aspect aspect = GetParam();
    const std::vector<int> levels = ShippedLevelNumbers();
    ASSERT_FALSE(levels.empty());
    const fs::path root = pz::test::TempRoot() / ("framing-" + std::string(aspect.name));
    fs::remove_all(root);
    const std::string screen = std::to_string(aspect.width) + "x" + std::to_string(aspect.height);

    for (size_t first = 0; first < levels.size(); first += kBatch) {
        std::vector<std::unique_ptr<pz::app::ChildProcess>> runs;
        std::vector<int> batch(levels.begin() + static_cast<long>(first),
                               levels.begin() + static_cast<long>(std::min(first + kBatch, levels.size())));
        for (int level : batch) {
            const fs::path dir = root / std::to_string(level);
            fs::create_directories(dir);
            const std::string cmd = pz::test::PawzollaCommand(
                "--headless --data-dir " + (dir / "data").string() + " --level " + std::to_string(level) +
                    " --screen " + screen + " --frames " + std::to_string(kFramesToLevelStart) +
                    " --events " + (dir / "events.jsonl").string() + " 2>&1",
                true);
            runs.push_back(std::make_unique<pz::app::ChildProcess>(
                std::vector<std::string>{"/bin/sh", "-c", cmd},
                pz::app::ChildProcess::Options{.output = pz::app::ChildProcess::Output::Capture,
                                               .limitSeconds = pz::test::kRunLimitSeconds,
                                               .ownGroup = true}));
        }
        for (size_t i = 0; i < batch.size(); ++i) {
            const pz::app::ChildResult& run = runs[i]->Wait();
            const int level = batch[i];
            const std::string what = "level " + std::to_string(level) + " on " + screen;
            ASSERT_TRUE(run.Succeeded()) << what << ": " << run.Describe() << ":\n" << run.output;

            std::ifstream in(root / std::to_string(level) / "events.jsonl");
            int lines = 0;
            for (std::string text; std::getline(in, text);) {
                const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
                if (!j.is_object() || j.value("type", "") != "camera")
                    continue;
                ++lines;
                ASSERT_EQ(j["screen"], nlohmann::json::array({aspect.width, aspect.height})) << what;
                const nlohmann::json& safe = j["safe"];
                const nlohmann::json& rects = j["rects"];
                // A margin of 2 % of the narrower side: the framing keeps more, rounding costs a pixel.
                const double margin = 0.02 * std::min(safe[2].get<double>(), safe[3].get<double>());
                ASSERT_TRUE(rects.contains("cat")) << what << ": no cat framed in " << text;
                ASSERT_TRUE(rects.contains("owner")) << what << ": no owner framed in " << text;
                for (const char* name : {"cat", "props", "boss", "owner"})
                    if (rects.contains(name))
                        EXPECT_TRUE(Inside(rects[name], safe, margin))
                            << what << ": the " << name << " " << rects[name].dump()
                            << " leaves the safe area " << safe.dump() << " less " << margin << " px";
                double top = 0;
                for (const char* name : {"cat", "props", "boss", "owner"})
                    if (rects.contains(name))
                        top = std::max(top, rects[name][1].get<double>() + rects[name][3].get<double>());
                for (const nlohmann::json& pickup : rects["pickups"]) {
                    EXPECT_TRUE(Inside(pickup, safe, margin))
                        << what << ": a pickup " << pickup.dump() << " leaves the safe area " << safe.dump()
                        << " less " << margin << " px";
                    top = std::max(top, pickup[1].get<double>() + pickup[3].get<double>());
                }
                // The empty wall and ceiling above the action are no more than the composition needs.
                const double roomAbove =
                    (safe[1].get<double>() + safe[3].get<double>() - top) / aspect.height;
                EXPECT_LE(roomAbove, kMaxRoomAbove)
                    << what << ": " << roomAbove << " of the screen lies empty above the action in " << text;
            }
            EXPECT_EQ(lines, 1) << what << ": one camera line per level start, by frame "
                                << kFramesToLevelStart;
        }
    }
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Screens, FramingScenarioTest, ::testing::ValuesIn(kAspects),
                         [](const ::testing::TestParamInfo<Aspect>& info) { return info.param.name; });

} // namespace
