#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/ScriptedInputSource.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScenarioSave.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<nlohmann::json>;

// The lines of one type as "<key>=<value>" of one field, in order.
std::vector<std::string> Field(const Lines& lines, const char* type, const char* key) {
    std::vector<std::string> out;
    for (const auto& j : lines)
        if (j["type"] == type && j.contains(key))
            out.push_back(j[key].is_string() ? j[key].get<std::string>() : j[key].dump());
    return out;
}

// The flow and screen lines of the first attempt, from its reset to the screen that follows
// its end, as "flow <event>" and "screen <action> <scene>".
std::vector<std::string> Attempt(const Lines& lines) {
    std::vector<std::string> out;
    bool ended = false;
    for (const auto& j : lines) {
        if (j["type"] == "flow") {
            const std::string event = j["event"];
            if (out.empty() && event != "OnActionPhaseReset")
                continue;
            out.push_back("flow " + event);
            ended = ended || event == "OnActionPhaseEnd";
        } else if (j["type"] == "screen" && !out.empty()) {
            out.push_back("screen " + j["action"].get<std::string>() + " " + j["scene"].get<std::string>());
            if (ended && j["action"] == "push")
                break;
        }
    }
    return out;
}

// The analytics lines as "design <event>" and "progression <status> <level>".
std::vector<std::string> Analytics(const Lines& lines) {
    std::vector<std::string> out;
    for (const auto& j : lines) {
        if (j["type"] != "analytics")
            continue;
        if (j["kind"] == "design")
            out.push_back("design " + j["event"].get<std::string>());
        if (j["kind"] == "progression")
            out.push_back("progression " + j["status"].get<std::string>() + " " +
                          j["level"].get<std::string>());
    }
    return out;
}

// Whether `wanted` appears in `all` in this order (other lines may come between).
bool InOrder(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
    size_t next = 0;
    for (const std::string& line : all)
        if (next < wanted.size() && line == wanted[next])
            ++next;
    return next == wanted.size();
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += "\n  " + l;
    return s;
}

// The scripted scenarios of tests/scenarios, played by the real executable as
// `pawzolla --headless --data-dir DIR --input FILE --events LOG` plus the script's own args.
class LevelScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-'); // a case of a table
        m_Dir = pz::test::TempRoot() / ("pz-scenario-" + name);
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // Plays a scenario (bounded, as every run of the program in a test); returns the event log's
    // lines, or fails the test.
    // With `content` the game plays a copy of the shipped content with that change to its levels.
    Lines Play(const std::string& scenario, void (*content)(nlohmann::json& levels) = nullptr) {
        const std::string script = std::string(PAWZOLLA_SOURCE_DIR) + "/tests/scenarios/" + scenario;
        const fs::path log = m_Dir / "events.jsonl";
        std::string args = "--headless --data-dir " + (m_Dir / "data").string() + " --input " + script +
                           " --events " + log.string();
        if (content)
            args += " --content " + WriteContent(content).string();
        for (const std::string& arg : pz::ScriptedInputSource::ExtraArgs(script))
            args += " " + arg;
        pz::test::RunPawzolla(args, true);
        return pz::test::ReadEventLog(log);
    }

    fs::path m_Dir;

private:
    fs::path WriteContent(void (*change)(nlohmann::json& levels)) {
        const fs::path dir = m_Dir / "content";
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(PAWZOLLA_SOURCE_DIR) / "content" / "JSON", dir / "JSON",
                 fs::copy_options::recursive);
        const fs::path levels = dir / "JSON" / "LevelSettings.json";
        nlohmann::json root = nlohmann::json::parse(std::ifstream(levels));
        change(root["Entries"]);
        std::ofstream(levels, std::ios::trunc) << root.dump(2);
        return dir;
    }
};

// Level T03 with props that do not come again once thrown: the shipped one brings them round
// again, so no shipped level of its size runs out of props.
void PropsThatDoNotComeAgain(nlohmann::json& levels) {
    for (auto& level : levels)
        if (level["LevelID"] == "T03")
            level["loopProps"] = false;
}

// One level played to its end by a script: how the attempt ends, the analytics it reports (in
// this order, others between), and what the level itself adds.
struct AttemptCase {
    const char* name;
    const char* script;
    bool won;
    std::vector<std::string> analytics;
    // Played once more from a fresh start, the script gives the same log.
    bool replayed;
    void (*check)(const Lines& lines);
    void (*content)(nlohmann::json& levels) = nullptr; // played on the shipped content so changed
};

void PrintTo(const AttemptCase& c, std::ostream* out) {
    *out << c.script;
}

// Each net is a different prop or a different hoop, and the third one wins.
void ThreeNets(const Lines& lines) {
    std::vector<std::string> nets;
    for (const auto& j : lines)
        if (j["type"] == "hoop")
            nets.push_back(j["prop"].get<std::string>() + " " + std::to_string(j["hoop"].get<int>()) + " " +
                           std::to_string(j["nets"].get<int>()));
    EXPECT_EQ(nets.size(), 3u) << Join(nets);
    EXPECT_TRUE(nets.empty() || nets.back().ends_with(" 3")) << Join(nets);
}

// The hit points only go down, one per damaging hit (a breakable prop breaks on the vacuum and
// deals its damage once), and the hit that leaves none wins in the same frame.
void BossHits(const Lines& lines) {
    std::vector<std::string> hits;
    double lastHitPoints = 4.0;
    int lastHitFrame = -1;
    for (const auto& j : lines) {
        if (j["type"] != "boss")
            continue;
        const double damage = j["damage"].get<double>();
        const double hitPoints = j["hitPoints"].get<double>();
        hits.push_back(j["boss"].get<std::string>() + " -" + std::to_string(damage) + " = " +
                       std::to_string(hitPoints));
        EXPECT_TRUE(damage == 0.0 || damage == 1.0) << Join(hits);
        EXPECT_DOUBLE_EQ(hitPoints, lastHitPoints - damage) << Join(hits);
        lastHitPoints = hitPoints;
        lastHitFrame = j["frame"].get<int>();
    }
    EXPECT_DOUBLE_EQ(lastHitPoints, 0.0) << Join(hits);
    EXPECT_EQ(std::count_if(hits.begin(), hits.end(),
                            [](const std::string& h) { return h.find(" -1.0") != std::string::npos; }),
              4)
        << "four props broke on the vacuum, one hit point each: " << Join(hits);
    for (const auto& j : lines)
        if (j["type"] == "flow" && j["event"] == "OnActionPhaseSuccess")
            EXPECT_EQ(j["frame"].get<int>(), lastHitFrame) << "won by the last hit";
}

// The win comes when the owner is home, with the coins picked up as its score.
void CoinRushScore(const Lines& lines) {
    int score = -1;
    for (const auto& j : lines)
        if (j["type"] == "flow" && j["event"] == "OnActionPhaseSuccess") {
            score = j["score"].get<int>();
            // The owner walks the level's 25 s from the first input at 5 s.
            EXPECT_NEAR(j["time"].get<double>(), 30.0, 0.5);
        }
    EXPECT_GT(score, 0) << "the flicks picked up coins";
    for (const auto& j : lines)
        if (j["type"] == "analytics" && j["kind"] == "progression" && j["status"] == "complete")
            EXPECT_EQ(j["score"].get<int>(), score);
}

void LostByTime(const Lines& lines) {
    for (const auto& j : lines)
        if (j["type"] == "flow" && j["event"] == "OnActionPhaseFailure") {
            EXPECT_EQ(j["result"], 0) << "lost because the owner came home";
            // The owner walks the level's 45 s from the first input at 5 s.
            EXPECT_NEAR(j["time"].get<double>(), 50.0, 0.5);
        }
}

void LostByProps(const Lines& lines) {
    for (const auto& j : lines)
        if (j["type"] == "flow" && j["event"] == "OnActionPhaseFailure") {
            EXPECT_EQ(j["result"], -1) << "lost because no prop was left";
            EXPECT_LT(j["time"].get<double>(), 16.0) << "within a few seconds of the last flick";
        }
}

// Won by props the cloth threw off the table, in the owner's time.
void ClothPulled(const Lines& lines) {
    int propsOff = 0;
    for (const auto& j : lines) {
        if (j["type"] == "table" && j["action"] == "leave")
            ++propsOff;
        if (j["type"] == "flow" && j["event"] == "OnActionPhaseSuccess") {
            EXPECT_GE(propsOff, 3) << "the level's target is three broken props";
            EXPECT_LT(j["time"].get<double>(), 44.0) << "before the owner is home";
        }
    }
}

void Nothing(const Lines&) {}

const AttemptCase kAttempts[] = {
    {"FlicksThroughBothStarsWinTheLevel",
     "win-star-level.input",
     true,
     {"design FirstInputAvailable:0001", "design FirstInput:0001", "progression start 0001",
      "design FirstTarget:0001", "progression complete 0001"},
     false,
     Nothing},
    {"ThreeNetsWinTheHoopLevel",
     "win-hoops.input",
     true,
     {"progression start 0009", "progression complete 0009"},
     true,
     ThreeNets},
    {"PropsThatHitTheVacuumTakeItsHitPointsAndWinTheBossLevel",
     "win-boss.input",
     true,
     {"design FirstInput:0011", "progression start 0011", "progression complete 0011"},
     true,
     BossHits},
    {"TheCoinRushIsWonWhenTheOwnerIsHomeWithTheCoinsPickedUpAsItsScore",
     "win-coin-rush.input",
     true,
     {"design FirstInput:0008", "progression start 0008", "progression complete 0008"},
     true,
     CoinRushScore},
    {"AnUntouchedBookLosesTheLevelWhenTheOwnerIsHome",
     "lose-by-time.input",
     false,
     {"design FirstInputAvailable:0001", "design FirstInput:0001", "progression start 0001",
      "progression fail 0001"},
     false,
     LostByTime},
    {"ThePropsRunningOutLoseTheLevelOnceEachHasLeftTheRoomOrComeToRest",
     "props-run-out.input",
     false,
     {},
     false,
     LostByProps,
     PropsThatDoNotComeAgain},
    {"PullingTheClothBreaksThePropsAndWinsATableClothLevel",
     "win-table-cloth.input",
     true,
     {"design FirstInputAvailable:0014", "design FirstInput:0014", "progression start 0014",
      "progression complete 0014"},
     false,
     ClothPulled},
};

class LevelAttemptTest : public LevelScenarioTest, public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(LevelAttemptTest, EndsAsScripted) {
    const AttemptCase& c = GetParam();
    const Lines lines = Play(c.script, c.content);
    const std::vector<std::string> attempt = Attempt(lines);
    // The front end fades out once the first drag has started the attempt, then goes.
    const std::vector<std::string> expected = {
        "flow OnActionPhaseReset", "flow OnActionPhaseStart",
        "screen close FrontEnd",   c.won ? "flow OnActionPhaseSuccess" : "flow OnActionPhaseFailure",
        "flow OnActionPhaseEnd",   c.won ? "screen push ResultScreen" : "screen push ResultFail"};
    EXPECT_EQ(attempt, expected) << Join(attempt);
    c.check(lines);
    const std::vector<std::string> analytics = Analytics(lines);
    EXPECT_TRUE(InOrder(analytics, c.analytics)) << Join(analytics);
    if (c.replayed) {
        fs::remove_all(m_Dir / "data");
        EXPECT_TRUE(Play(c.script, c.content) == lines)
            << "the same script from a fresh start gives the same log";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LevelAttemptTest, ::testing::ValuesIn(kAttempts),
                         [](const ::testing::TestParamInfo<AttemptCase>& info) { return info.param.name; });

// A fresh player's first key level is raw level 3, so level 26 carries its key; the recorded
// solution's flight passes through it. The log names the key and the prop that took it, once,
// and the coin-rush coins each name the amount they add to the level's collected coins.
TEST_F(LevelScenarioTest, PickupLinesNameTheKeyAndTheCoinsThePropsTake) {
    const auto keyLines = Play("../solutions/level-26-K09.input");
    std::vector<nlohmann::json> keys;
    for (const auto& j : keyLines)
        if (j["type"] == "pickup" && j["kind"] == "key")
            keys.push_back(j);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0]["key"], 0);
    EXPECT_EQ(keys[0]["level"], 26);
    EXPECT_NE(keys[0]["prop"].get<std::string>().find("(Clone)"), std::string::npos) << keys[0].dump();

    fs::remove_all(m_Dir / "data");
    const auto coinLines = Play("win-coin-rush.input");
    int picked = 0;
    int score = -1;
    for (const auto& j : coinLines) {
        if (j["type"] == "pickup" && j["kind"] == "coin") {
            EXPECT_GT(j["amount"].get<int>(), 0) << j.dump();
            picked += j["amount"].get<int>();
        }
        if (j["type"] == "flow" && j["event"] == "OnActionPhaseSuccess")
            score = j["score"].get<int>();
    }
    EXPECT_GT(picked, 0);
    // The score also counts trick feedbacks, never less than the coins picked up.
    EXPECT_GE(score, picked);
}

// The front end's objectives button and the failure screen's retry report their presses, and
// the reports reach the game-analytics service too.
TEST_F(LevelScenarioTest, TheObjectivesButtonAndARetryOfAMissedKeyAreReported) {
    const auto lines = Play("retry-missed-key.input");
    std::vector<std::string> sent; // design events the game-analytics service was asked for
    for (const auto& j : lines)
        if (j["type"] == "services" && j.value("service", "") == "gameanalytics" &&
            j.value("request", "") == "design")
            sent.push_back("design " + j["event"].get<std::string>());
    const std::vector<std::string> analytics = Analytics(lines);
    const std::vector<std::string> wanted = {"design ObjectivesButton", "design FirstInput:0003",
                                             "progression fail 0003", "design RetryMissedKey:0003"};
    EXPECT_TRUE(InOrder(analytics, wanted)) << Join(analytics);
    EXPECT_TRUE(InOrder(sent, {"design ObjectivesButton", "design RetryMissedKey:0003"})) << Join(sent);
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "design RetryMissedKey:0003"), 1);
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "design Retry:0003"), 0)
        << "the key was missed: the retry says so";
}

TEST_F(LevelScenarioTest, ASkipOnTheSecondAttemptOfAKeyLevelWinsItOnceAndKeepsTheKey) {
    const auto lines = Play("skip-key-level.input");
    int successes = 0, failures = 0, results = 0, skips = 0;
    bool keyBySkip = false;
    for (const auto& j : lines) {
        if (j["type"] == "flow" && j["event"] == "OnActionPhaseSuccess")
            ++successes;
        if (j["type"] == "flow" && j["event"] == "OnActionPhaseFailure")
            ++failures;
        if (j["type"] == "screen" && j["action"] == "push" && j["scene"] == "ResultScreen")
            ++results;
        if (j["type"] == "ads" && j["source"] == "player" && j["action"] == "answer" &&
            j["label"] == "SkipLevel") {
            ++skips;
            EXPECT_TRUE(j["eligible"].get<bool>()) << "the video was watched to the end";
        }
        // The key was taken by the skip, not by a prop (the line names no prop).
        if (j["type"] == "pickup" && j["kind"] == "key")
            keyBySkip = j["level"] == 26 && !j.contains("prop");
        if (j["type"] == "flow" && j["event"] == "OnActionPhaseStart" && j["attempt"] == 2)
            EXPECT_EQ(j["level"], 26);
    }
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(failures, 1) << "the first attempt, lost by time";
    EXPECT_EQ(successes, 1) << "the skip ends the second attempt once";
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(keyBySkip) << "the key still waiting on the table goes with the skip";

    const std::string dump =
        pz::test::RunPawzolla("save dump " + (m_Dir / "data" / "player.dat").string(), false);
    const auto save = nlohmann::json::parse(dump, nullptr, false);
    ASSERT_TRUE(save.is_object()) << dump;
    EXPECT_EQ(save["Keys"], 1) << "the result screen credited the key";
    EXPECT_EQ(save["Level"], 27);
}

// A new player: the cinematic stages the table step by step, a drag before the prompt does
// nothing, the first drag after it starts the level and one shove takes all three stars. The
// level is won and saved, so the same data folder then boots a returning player to the front end.
TEST_F(LevelScenarioTest, ANewPlayerGetsTheFirstTimeCinematicOnceAndThenTheFrontEnd) {
    const auto lines = Play("first-time.input");
    const std::vector<std::string> steps = Field(lines, "ftue", "step");
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "empty table", "prop", "star", "star", "star",
                                               "owner", "prompt", "first drag"}))
        << Join(steps);
    double prompt = -1, firstDrag = -1, firstStar = -1, success = -1;
    bool frontEnd = false, firstTime = false;
    for (const auto& j : lines) {
        if (j["type"] == "ftue" && j.value("step", "") == "prompt")
            prompt = j["real"];
        if (j["type"] == "ftue" && j.value("step", "") == "first drag")
            firstDrag = j["real"];
        if (j["type"] == "analytics" && j.value("event", "") == "FirstTarget:0000" && firstStar < 0)
            firstStar = j["real"];
        if (j["type"] == "flow" && j.value("event", "") == "OnActionPhaseSuccess")
            success = j["real"];
        if (j["type"] == "flow" && j.value("event", "") == "OnFirstTimeUserExperience")
            firstTime = true;
        frontEnd = frontEnd || (j["type"] == "screen" && j.value("scene", "") == "FrontEnd");
    }
    EXPECT_TRUE(firstTime);
    EXPECT_FALSE(frontEnd) << "a new player starts in the cinematic";
    EXPECT_GT(firstDrag, 5.4) << "the drag at 3.5 s, before the prompt, is ignored";
    EXPECT_LT(prompt, firstDrag);
    EXPECT_GT(firstStar, firstDrag);
    EXPECT_GT(success, firstStar) << "the first level is won";

    const auto again = Play("first-time.input");
    EXPECT_TRUE(Field(again, "ftue", "step").empty()) << "no second cinematic for a returning player";
    EXPECT_FALSE(InOrder(Field(again, "flow", "event"), {"OnFirstTimeUserExperience"}));
    EXPECT_TRUE(InOrder(Field(again, "screen", "scene"), {"FrontEnd"}));
}

// A new player whose consent window stays open: nothing of the cinematic runs behind it (it would
// start at 1.55 s); after the accept at 4 s the loading screen's promotion shows, and closing it
// at 5 s starts the cinematic, which stages the table to its prompt.
TEST_F(LevelScenarioTest, ANewPlayerAnswersTheConsentWindowBeforeTheCinematicStarts) {
    const auto lines = Play("consent-first.input");
    double window = -1, answer = -1, firstTime = -1, firstStep = -1;
    for (const auto& j : lines) {
        if (j["type"] == "promo" && j.value("request", "") == "consent_window" && window < 0)
            window = j["real"];
        if (j["type"] == "promo" && j.value("request", "") == "consent" && answer < 0)
            answer = j["real"];
        if (j["type"] == "flow" && j.value("event", "") == "OnFirstTimeUserExperience" && firstTime < 0)
            firstTime = j["real"];
        if (j["type"] == "ftue" && firstStep < 0)
            firstStep = j["real"];
    }
    ASSERT_GE(window, 0.0) << "a new player is asked";
    EXPECT_GE(answer, 3.9) << "the script's tap at 4 s answers it";
    EXPECT_GE(firstTime, answer) << "the cinematic waits for the answer";
    EXPECT_GE(firstStep, firstTime);
    const std::vector<std::string> steps = Field(lines, "ftue", "step");
    EXPECT_TRUE(InOrder(steps, {"start", "empty table", "prop", "star", "star", "star", "owner", "prompt"}))
        << Join(steps);
}

// Paused with the HUD's button, the music switched off, resumed; a held Escape pauses once and
// the next press resumes. The save holds the option and the next boot starts with the music off.
TEST_F(LevelScenarioTest, PausingSwitchesTheMusicOffForThisRunAndTheNext) {
    const auto lines = Play("pause-options.input");
    std::vector<std::string> flow;
    for (const auto& j : lines)
        if ((j["type"] == "flow" &&
             (j.value("event", "") == "OnPauseGame" || j.value("event", "") == "OnResumeGame")) ||
            (j["type"] == "screen" && j.value("scene", "") == "Pause"))
            flow.push_back(j["type"] == "flow" ? j.value("event", "") : "screen " + j.value("action", ""));
    EXPECT_EQ(flow, (std::vector<std::string>{"OnPauseGame", "screen push", "OnResumeGame", "screen close",
                                              "OnPauseGame", "screen push", "OnResumeGame", "screen close"}))
        << Join(flow);
    EXPECT_EQ(Field(lines, "audio", "audible"), (std::vector<std::string>{"true", "false"}));

    const auto save =
        nlohmann::json::parse(pz::test::RunPawzolla("save dump " + (m_Dir / "data" / "player.dat").string()));
    ASSERT_TRUE(save.contains("Options")) << save.dump();
    EXPECT_EQ(save["Options"], nlohmann::json::array({false, true, true})) << "music, sounds, vibrations";

    const auto next = Play("pause-options.input");
    const std::vector<std::string> audible = Field(next, "audio", "audible");
    ASSERT_FALSE(audible.empty());
    EXPECT_EQ(audible.front(), "false") << "the next boot starts with the music off";
}

} // namespace

// The pause screen's RESET SAVE: one tap only asks for a second; the second starts over as a new
// player (saved at once), and the first-time cinematic plays again.
TEST_F(LevelScenarioTest, ResettingTheSaveFromThePauseScreenTakesTwoTapsAndStartsOver) {
    struct Case {
        int taps;
        bool reset;
    } cases[] = {{1, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        fs::remove_all(m_Dir / "data");
        pz::test::WriteScenarioSave(m_Dir / "data", [](pz::PlayerData& record) {
            record.Level = 5;
            record.Currency = 500;
            record.Initialized = true;
        });
        const fs::path script = m_Dir / "reset.input";
        {
            std::ofstream out(script);
            out << "drag 4.0 4.2 30% 30% 60% 30%\nat 5.0 key escape\nat 5.5 tap ResetSaveButton\n";
            if (c.taps == 2)
                out << "at 5.8 tap ResetSaveButton\n";
            out << "end 9\n";
        }
        const fs::path log = m_Dir / "events.jsonl";
        // --level: the daily-reward menu does not open by itself over the level.
        pz::test::RunPawzolla("--headless --level 5 --data-dir " + (m_Dir / "data").string() + " --input " +
                                  script.string() + " --events " + log.string(),
                              true);
        const auto lines = pz::test::ReadEventLog(log);
        const auto steps = Field(lines, "ftue", "step");
        EXPECT_EQ(!steps.empty(), c.reset) << Join(steps);
        const auto save = nlohmann::json::parse(
            pz::test::RunPawzolla("save dump " + (m_Dir / "data" / "player.dat").string()), nullptr, false);
        ASSERT_TRUE(save.is_object());
        EXPECT_EQ(save["Level"], c.reset ? 0 : 5);
        EXPECT_EQ(save["Currency"], c.reset ? 0 : 500);
    }
}

// With the shipped cross-promotion on, the boot plays the publisher's promotion in place of the
// loading bar. A run without a person watches it to its end, which comes where the bar would have
// filled, so scripted runs keep their frames; the front end opens right after it.
TEST_F(LevelScenarioTest, TheBootPlaysThePromotionInPlaceOfTheLoadingBar) {
    const fs::path log = m_Dir / "events.jsonl";
    pz::test::RunPawzolla("--headless --level 1 --seconds 3 --data-dir " + (m_Dir / "data").string() +
                              " --events " + log.string(),
                          true);
    const auto lines = pz::test::ReadEventLog(log);
    double start = -1, end = -1, frontEnd = -1, closed = -1;
    bool bar = false;
    for (const auto& j : lines) {
        const std::string event = j.value("event", "");
        if (j["type"] == "analytics" && event == "CrossPromo:Start")
            start = j["real"];
        if (j["type"] == "analytics" && event == "CrossPromo:End")
            end = j["real"];
        bar = bar || (j["type"] == "analytics" && event.rfind("LoadScreen:", 0) == 0);
        if (j["type"] == "promo" && j["request"] == "promotion_closed")
            closed = j["real"];
        if (frontEnd < 0 && j["type"] == "screen" && j["action"] == "push" && j["scene"] == "FrontEnd")
            frontEnd = j["real"];
    }
    EXPECT_FALSE(bar) << "no loading bar while the promotion plays";
    ASSERT_GE(start, 0.0);
    EXPECT_GE(closed, start);
    EXPECT_NEAR(end - start, 1.5, 1.0 / 60 + 1e-6) << "watched as long as the bar would have taken";
    EXPECT_GE(frontEnd, end);
    EXPECT_LE(frontEnd - end, 2.0 / 60 + 1e-6) << "the boot goes on as soon as it closes";
}

// A level whose timer is 0 has no owner clock: the content check accepts it, the owner never
// comes home, and the level is neither won nor lost by time. The same record met again in a
// looped pass borrows the timer of the second level record (T02's 45 s).
TEST_F(LevelScenarioTest, ALevelWithoutOwnerClockIsNeverLostByTimeUntilItLoops) {
    const fs::path content = m_Dir / "content";
    fs::create_directories(content);
    fs::copy(fs::path(PAWZOLLA_SOURCE_DIR) / "content" / "JSON", content / "JSON",
             fs::copy_options::recursive);
    const fs::path levels = content / "JSON" / "LevelSettings.json";
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(std::ifstream(levels));
    for (auto& level : json["Entries"])
        if (level["LevelID"] == "K01")
            level["timer"] = 0;
    std::ofstream(levels) << json.dump(2);
    const std::string check = pz::test::RunPawzolla("content check " + content.string());
    EXPECT_EQ(check.find("timer"), std::string::npos) << check;

    const fs::path script = m_Dir / "nudge.input";
    std::ofstream(script) << "drag 5.0 5.3 40% 30% 45% 30%\nend 80\n";
    struct Case {
        int level;
        double failureAt; // game time of the loss; < 0: none
    } cases[] = {{5, -1.0}, {100, 50.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        fs::remove_all(m_Dir / "data");
        const fs::path log = m_Dir / "events.jsonl";
        pz::test::RunPawzolla("--headless --level " + std::to_string(c.level) + " --content " +
                                  content.string() + " --data-dir " + (m_Dir / "data").string() +
                                  " --input " + script.string() + " --events " + log.string(),
                              true);
        double failure = -1.0;
        bool started = false;
        for (const auto& j : pz::test::ReadEventLog(log)) {
            started = started || (j["type"] == "flow" && j["event"] == "OnActionPhaseStart");
            if (j["type"] == "flow" && j["event"] == "OnActionPhaseFailure" && failure < 0) {
                failure = j["time"];
                EXPECT_EQ(j["result"], 0) << "the owner came home";
            }
        }
        EXPECT_TRUE(started);
        if (c.failureAt < 0)
            EXPECT_LT(failure, 0.0) << "lost at " << failure << " s with no owner clock";
        else
            EXPECT_NEAR(failure, c.failureAt, 0.5);
    }
}

// With the development ad back end chosen by the SDK constants, the ads are its own views, which
// close only by their HIDE button once it has filled; the skip still ends the level once.
TEST_F(LevelScenarioTest, WithTheDevelopmentAdBackEndTheSkipPlaysItsViewsAndWinsOnce) {
    const fs::path constants = m_Dir / "constants.json";
    std::ofstream(constants)
        << R"({"InterstitialDelay": 30, "BannerHeight": 200, "DebugAdvertisement": true})";
    ::setenv("PAWZOLLA_QUORVANE_CONSTANTS", constants.c_str(), 1);
    const auto lines = Play("skip-with-debug-ads.input");
    ::unsetenv("PAWZOLLA_QUORVANE_CONSTANTS");
    std::vector<std::string> debug;
    int successes = 0, mediation = 0;
    for (const auto& j : lines) {
        if (j["type"] == "ads" && j["source"] == "debug")
            debug.push_back(j["request"].get<std::string>() + " " + j["hideTimer"].dump() +
                            (j.contains("result") ? " " + j["result"].dump() : ""));
        mediation += j["type"] == "ads" && j["source"] == "mediation";
        successes += j["type"] == "flow" && j["event"] == "OnActionPhaseSuccess";
    }
    EXPECT_EQ(debug, (std::vector<std::string>{"show 3.0", "close 3.0 true", "show 7.0", "close 7.0 true"}))
        << Join(debug);
    EXPECT_EQ(mediation, 0) << "no mediation service is used";
    EXPECT_EQ(successes, 1);
    const auto save = nlohmann::json::parse(
        pz::test::RunPawzolla("save dump " + (m_Dir / "data" / "player.dat").string()), nullptr, false);
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["Keys"], 1);
}
