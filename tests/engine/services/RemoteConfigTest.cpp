/*
 * Loads small JSON files into RemoteConfig and checks what its lookups return, what reaches the
 * event log and what a failed load leaves behind. RemoteConfig and EventLog are used through
 * static calls, so their state would carry over from one test to the next; the fixture clears the
 * values on both sides of a test and closes the log after it. Each test works in a folder named
 * after itself.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/EventLog.h"
#include "engine/core/FileUtil.h"
#include "engine/services/RemoteConfig.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace pz::test {
namespace {

class RemoteConfigTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Dir = pz::test::TempRoot() /
                ("pz-remote-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_Dir);
        RemoteConfig::Clear();
    }
    void TearDown() override {
        // The log is closed before its folder is removed, in case a test ended with it still open
        // there.
        EventLog::Close();
        RemoteConfig::Clear();
        std::filesystem::remove_all(m_Dir);
        EngineFixture::TearDown();
    }
    std::string Write(const std::string& text) {
        const std::string path = (m_Dir / "remote.json").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a caller loads it. Each call replaces the previous text.
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path m_Dir;
};

TEST_F(RemoteConfigTest, ValuesAreStringsAndEveryLookupIsRecorded) {
    // Unsupported types do not fail the load: the bool and the list each cost a warning and then
    // read as "", like a key that is absent.
    ASSERT_TRUE(RemoteConfig::LoadFromFile(
        Write(R"({"inter_timer": 45, "coin_mult": 2.5, "rateus_level": "12", "flag": true, "list": [1]})")));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "\"flag\""));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "\"list\""));

    const std::string events = (m_Dir / "events.jsonl").string();
    ASSERT_TRUE(EventLog::Open(events));
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("inter_timer"), "45");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("coin_mult"), "2.5");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("rateus_level"), "12");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("flag"), "");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("missing"), "");
    EventLog::Close();

    std::istringstream lines(*FileUtil::ReadAll(events));
    std::vector<nlohmann::json> records;
    for (std::string line; std::getline(lines, line);)
        records.push_back(nlohmann::json::parse(line));
    // Five lookups make five records, the refused and the missing key included. The check is fatal
    // because the indexes below rely on it.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0]["type"], "services");
    EXPECT_EQ(records[0]["service"], "analytics");
    EXPECT_EQ(records[0]["key"], "inter_timer");
    EXPECT_EQ(records[0]["value"], "45");
    EXPECT_EQ(records[4]["key"], "missing");
    EXPECT_EQ(records[4]["value"], "");
}

TEST_F(RemoteConfigTest, ABadFileLeavesNoValues) {
    // Cut short, not an object, a number beyond a double (it aborted the game), nested past
    // the reader's bound.
    for (const std::string& text :
         {std::string("{\"inter_timer\": "), std::string("[\"inter_timer\"]"),
          std::string("{\"coin_mult\": 1e400}"), std::string("{\"a\": ") + std::string(100000, '[')}) {
        // Seeded anew for each text, so the empty lookup below proves that the failed load removed
        // an existing value.
        RemoteConfig::SetValue("inter_timer", "45");
        m_Log->Clear();
        EXPECT_FALSE(RemoteConfig::LoadFromFile(Write(text))) << text.substr(0, 40);
        EXPECT_EQ(m_Log->Count(LogLevel::Error), 1) << text.substr(0, 40);
        EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("inter_timer"), "") << text.substr(0, 40);
    }
    RemoteConfig::SetValue("inter_timer", "45");
    EXPECT_FALSE(RemoteConfig::LoadFromFile((m_Dir / "absent.json").string()));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "cannot be opened: No such file or directory"));
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("inter_timer"), "");
}

} // namespace
} // namespace pz::test
