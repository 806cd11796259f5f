/*
 * Checks basic engine services: seeded random numbers, stored preferences, atomic file writes, the
 * wall clock and fixed-step time. The random test stands alone; the others use a fixture that
 * gives each test an empty directory and makes it the persistent data path. The preference tests
 * write the stored file by hand there, call Load, and then compare both the values read and the
 * warnings captured in m_Log.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using namespace pz;

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    Random::InitState(42);
    std::vector<uint32_t> a;
    for (int i = 0; i < 5; ++i)
        a.push_back(Random::NextUInt());
    Random::InitState(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random::NextUInt(), a[static_cast<size_t>(i)]);
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        const float f = Random::Range(-1.0f, 2.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 2.0f);
    }
    // An empty range gives back its lower bound instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

class ServicesTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Dir = pz::test::TempRoot() /
                ("pz-services-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an aborted run would be loaded as real preferences, so the directory is
        // emptied before it is created; remove_all accepts a path that does not exist.
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        Application::SetPersistentDataPath(m_Dir.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(m_Dir);
        EngineFixture::TearDown();
    }
    std::filesystem::path m_Dir;
};

TEST_F(ServicesTest, PreferencesPersistAndSurviveDamage) {
    Preferences::Load();
    EXPECT_EQ(Preferences::GetInt("gdprOptin", -1), -1);
    Preferences::SetInt("gdprOptin", 1);
    Preferences::SetInt("SessionCount", 7);
    // Load replaces what is in memory, and nothing saves explicitly before it, so the values come
    // back only if SetInt wrote them to disk itself.
    Preferences::Load();
    EXPECT_EQ(Preferences::GetInt("gdprOptin"), 1);
    EXPECT_EQ(Preferences::GetInt("SessionCount"), 7);
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "preferences.json.tmp"));

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(m_Dir / Preferences::FileName) << "{ not json";
    Preferences::Load();
    EXPECT_FALSE(Preferences::HasKey("gdprOptin"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "damaged"));

    // A file of "[" cost 75 bytes of memory a byte at every launch; it is refused unread.
    Preferences::SetInt("gdprOptin", 1);
    // 4 << 20 makes 4194304 brackets. The key set just before shows that a refused file also
    // clears the value held in memory.
    std::ofstream(m_Dir / Preferences::FileName, std::ios::trunc) << std::string(size_t{4} << 20, '[');
    m_Log->Clear();
    Preferences::Load();
    EXPECT_FALSE(Preferences::HasKey("gdprOptin"));
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 1);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "nested deeper than 64 levels"));
}

// A stored value is kept only when it is a whole number an int holds; anything else reads as
// unset (never as a wrapped or rounded number), with one warning for the file, and the other
// keys are kept.
TEST_F(ServicesTest, PreferenceIntegersOutOfRangeOrNotWholeReadAsUnset) {
    // The large values show what a cut to 32 bits would do: 4294967296 would read as 0, 4294967297
    // as 1 and 18446744073709551615 as -1. The lowest int is written as a subtraction because the
    // literal 2147483648 does not fit an int.
    struct Case {
        const char* text;
        bool kept;
        int value;
    } cases[] = {
        {"0", true, 0},
        {"-1", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"4294967296", false, 0},
        {"4294967297", false, 0},
        {"18446744073709551615", false, 0},
        {"0.5", false, 0},
        {"1.0", false, 0},
        {"\"1\"", false, 0},
        {"true", false, 0},
        {"null", false, 0},
        {"[1]", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(m_Dir / Preferences::FileName, std::ios::trunc)
            << "{\"Other\": 5, \"Key\": " << c.text << "}";
        m_Log->Clear();
        Preferences::Load();
        EXPECT_EQ(Preferences::HasKey("Key"), c.kept);
        // The fallback differs from the expected stored value: 99 is stored by no case, and -7
        // tells "unset" from a value that was read as 0.
        EXPECT_EQ(Preferences::GetInt("Key", c.kept ? 99 : -7), c.kept ? c.value : -7);
        EXPECT_EQ(Preferences::GetInt("Other"), 5);
        EXPECT_EQ(m_Log->Count(LogLevel::Warning), c.kept ? 0 : 1);
        if (!c.kept)
            EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "'Key'"));
    }
}

TEST_F(ServicesTest, AtomicWriteReplacesWholeFilesOnly) {
    const std::string path = (m_Dir / "f.bin").string();
    ASSERT_TRUE(FileUtil::WriteAtomic(path, std::string_view("first")));
    ASSERT_TRUE(FileUtil::WriteAtomic(path, std::string_view("second")));
    EXPECT_EQ(*FileUtil::ReadAll(path), "second");
    std::string error;
    EXPECT_FALSE(
        FileUtil::WriteAtomic((m_Dir / "missing-dir" / "f").string(), std::string_view("x"), &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    EXPECT_FALSE(FileUtil::ReadAll((m_Dir / "nothing").string()).has_value());
}

TEST_F(ServicesTest, WallClockAdvancesWithRealTimeFromAnInjectedStart) {
    int64_t start = 0;
    ASSERT_TRUE(WallClock::ParseIso8601("2026-12-23T23:59:30", start));
    EXPECT_FALSE(WallClock::ParseIso8601("yesterday", start));
    // Parsed again so that the test does not depend on what the failed call left in start.
    ASSERT_TRUE(WallClock::ParseIso8601("2026-12-23T23:59:30", start));
    WallClock::Set(start);
    // 40 seconds after 23:59:30 is 00:00:10 on the next day, so StartOfDay has to give the 24th.
    Simulate(40.0);
    const int64_t now = WallClock::NowTicks();
    EXPECT_NEAR(static_cast<double>(now - start) / WallClock::TicksPerSecond, 40.0, 0.02);
    EXPECT_EQ(WallClock::StartOfDay(now), WallClock::FromDateTime(2026, 12, 24));
    // 0001-01-01 is tick 0; the usual tick count of 2000-01-01.
    EXPECT_EQ(WallClock::FromDateTime(1, 1, 1), 0);
    // 730119 days lie between the two dates, at 864000000000 ticks a day.
    EXPECT_EQ(WallClock::FromDateTime(2000, 1, 1), 630822816000000000LL);
}

TEST_F(ServicesTest, FixedStepsFollowAccumulatedGameTime) {
    Step(60, 1.0 / 60.0);
    EXPECT_NEAR(m_Engine->Time().FixedTime, 1.0, 1e-9);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
    // A time scale of 0 stops game time and with it the fixed steps, while real time still gains
    // 10/60 s.
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_NEAR(m_Engine->Time().FixedTime, 1.0, 1e-9);
    EXPECT_NEAR(Time::RealTime(), 1.0 + 10.0 / 60.0, 1e-9);
}
