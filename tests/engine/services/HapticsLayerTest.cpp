/*
 * Checks that haptic requests end up, in order, both in the history held in memory and in the
 * event log. The fixture opens a log before the test; the test makes its calls, and Lines() then
 * closes the log and returns its haptics records.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"
#include "engine/core/EventLog.h"
#include "engine/services/Haptics.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

class HapticsLayerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Haptics::ClearHistory();
        // Earlier state is released before the log opens, so a record of that release cannot end
        // up in the test's file.
        Haptics::Release();
        m_Path = pz::test::TempRoot() / "pz-haptics-layer-events.jsonl";
        ASSERT_TRUE(EventLog::Open(m_Path.string()));
    }
    void TearDown() override {
        EventLog::Close();
        std::filesystem::remove(m_Path);
        Haptics::ClearHistory();
        Haptics::Release();
        EngineFixture::TearDown();
    }
    // Call this after the last request: it closes the log so that every line is on disk before
    // reading.
    std::vector<nlohmann::json> Lines() {
        EventLog::Close();
        std::vector<nlohmann::json> out;
        std::ifstream in(m_Path);
        for (std::string line; std::getline(in, line);)
            if (auto j = nlohmann::json::parse(line); j["type"] == "haptics")
                out.push_back(j);
        return out;
    }
    std::filesystem::path m_Path;
};

} // namespace

TEST_F(HapticsLayerTest, EveryRequestIsKeptInOrderAndLoggedByName) {
    Haptics::Initialize();
    Haptics::Initialize(); // a second start-up must not log twice
    for (auto p : {Haptics::Pattern::Selection, Haptics::Pattern::HeavyImpact, Haptics::Pattern::None})
        Haptics::Play(p);
    Haptics::Release();

    EXPECT_EQ(Haptics::History(),
              (std::vector<Haptics::Pattern>{Haptics::Pattern::Selection, Haptics::Pattern::HeavyImpact,
                                             Haptics::Pattern::None}));
    std::vector<std::string> logged;
    // Records without a pattern appear as the bare action. None is treated as a request like the
    // others and gives "play:None".
    for (const auto& j : Lines())
        logged.push_back(j["action"].get<std::string>() +
                         (j.contains("pattern") ? ":" + j["pattern"].get<std::string>() : ""));
    EXPECT_EQ(logged, (std::vector<std::string>{"initialize", "play:Selection", "play:HeavyImpact",
                                                "play:None", "release"}));
}
