/*
 * Checks which analytics calls get through and how their text is built, by reading the log lines
 * the facade writes and the service's event counter. Nothing may pass until the launcher component
 * has started. The second test skips the launcher by setting the shared flag itself, then fires
 * button triggers with each kind of parameter.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/services/AnalyticsService.h"
#include "game/ads/GA.h"
#include "game/ads/GameAnalyticsEventTrigger.h"
#include "game/ads/GameAnalyticsLauncher.h"
#include "game/flow/GameInstance.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
class AnalyticsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A static flag that outlives a test, so it is cleared here and again in TearDown.
        GA::Initialized = false;
        GameInstance::ResetForTests();
    }
    void TearDown() override {
        GA::Initialized = false;
        EngineFixture::TearDown();
    }
    // The design-event log lines the facade wrote, in order.
    std::vector<std::string> Sent() const {
        // Log lines with any other prefix are dropped, so unrelated engine messages cannot upset
        // the exact comparisons.
        std::vector<std::string> out;
        for (const auto& [level, line] : m_Log->Lines())
            if (line.rfind("GA: ", 0) == 0)
                out.push_back(line);
        return out;
    }
};
} // namespace

TEST_F(AnalyticsTest, NothingIsSentBeforeTheLauncherStarts) {
    // The counter is compared with its value at the start because the fixture does not reset it.
    const int before = AnalyticsService::EventCount();
    GA::DesignEvent("X");
    GA::StartProgression("0001");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(AnalyticsService::EventCount(), before);

    GameObject::Create("Launcher")->AddComponent<GameAnalyticsLauncher>();
    Step();
    GA::DesignEvent("X");
    GA::CompleteProgression("0001", 12);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"GA: QuorvaneSDK.Analytics.CustomEvent(X);",
                                                "GA: level.ProgressionComplete();", "GA: level.Score(12);"}));
    // Two calls give two events although they log three lines: completing a level writes a
    // progression line and a score line.
    EXPECT_EQ(AnalyticsService::EventCount(), before + 2);
}

TEST_F(AnalyticsTest, TriggersAppendTheirParameter) {
    GA::Initialized = true;
    GameInstance::SetLevel(3);
    struct Case {
        GameAnalyticsEventTrigger::Param param;
        float value;
        const char* sent;
    };
    using P = GameAnalyticsEventTrigger::Param;
    // 2.6 becomes 3 and 2.4 becomes 2, so integers are rounded to the nearest rather than
    // truncated. Level 3 is padded to four digits.
    for (const Case& c :
         {Case{P::None, 0, "Shop"}, Case{P::CurrentLevel, 0, "Shop:0003"}, Case{P::CustomInt, 2.6f, "Shop:3"},
          Case{P::CustomInt, 2.4f, "Shop:2"}, Case{P::CustomFloat, 2.5f, "Shop:2.5"}}) {
        m_Log->Clear();
        auto* trigger = GameObject::Create("Button")->AddComponent<GameAnalyticsEventTrigger>();
        trigger->Event = "Shop";
        trigger->Parameter = c.param;
        trigger->CustomValue = c.value;
        trigger->Trigger();
        EXPECT_EQ(Sent(), (std::vector<std::string>{std::string("GA: QuorvaneSDK.Analytics.CustomEvent(") +
                                                    c.sent + ");"}))
            << c.sent;
    }
}
