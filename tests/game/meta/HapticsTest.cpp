/*
 * Checks that feedback requests reach the device layer as the matching patterns, that the player's
 * vibration option silences them, and that a single manager controls device support. Requests are
 * static calls, and their effect is read from a recorded history that grows until cleared. That
 * history and the player record are shared by the process, so the fixture resets both around each
 * test.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Haptics.h"
#include "game/meta/HapticFeedbackManager.h"
#include "game/player/PlayerData.h"
#include "tests/support/EngineFixture.h"

using namespace pz;
using Type = HapticFeedbackManager::FeedbackType;

namespace {

class HapticsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Haptics::ClearHistory();
        // Feedback depends on the player's vibration option, and a new record has it switched on.
        PlayerData::SetInstance(std::make_unique<PlayerData>());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        PlayerData::SetInstance(nullptr);
        Haptics::ClearHistory();
    }
};

} // namespace

TEST_F(HapticsTest, FeedbackPlaysTheSamePatternOnlyWhileVibrationsAreOn) {
    // Even None is passed on and recorded, so the history holds one entry for each request made
    // while vibrations are on.
    const std::vector<std::pair<Type, Haptics::Pattern>> table = {
        {Type::Selection, Haptics::Pattern::Selection},
        {Type::Success, Haptics::Pattern::Success},
        {Type::Warning, Haptics::Pattern::Warning},
        {Type::Failure, Haptics::Pattern::Failure},
        {Type::LightImpact, Haptics::Pattern::LightImpact},
        {Type::MediumImpact, Haptics::Pattern::MediumImpact},
        {Type::HeavyImpact, Haptics::Pattern::HeavyImpact},
        {Type::None, Haptics::Pattern::None},
    };
    std::vector<Haptics::Pattern> expected;
    for (const auto& [type, pattern] : table) {
        HapticFeedbackManager::Feedback(type);
        expected.push_back(pattern);
    }
    // Without an argument the feedback is a light impact.
    HapticFeedbackManager::Feedback();
    expected.push_back(Haptics::Pattern::LightImpact);
    // Comparing whole lists checks order and number too: 8 entries from the table plus 1 for the
    // default call.
    EXPECT_EQ(Haptics::History(), expected);

    // Emptied so that the check below sees only what is requested after the option is turned off.
    Haptics::ClearHistory();
    PlayerData::Instance()->SetOption(PlayerData::Option::Vibrations, false);
    for (const auto& [type, pattern] : table)
        HapticFeedbackManager::Feedback(type);
    HapticFeedbackManager::Feedback();
    EXPECT_TRUE(Haptics::History().empty());
}

TEST_F(HapticsTest, TheManagerIsUniqueSurvivesSceneLoadsAndOwnsDeviceSupport) {
    HapticFeedbackManager* manager = GameObject::Create("Haptics")->AddComponent<HapticFeedbackManager>();
    EXPECT_EQ(HapticFeedbackManager::Instance(), manager);
    EXPECT_TRUE(Haptics::IsInitialized());
    // Living in the scene that is kept across loads is what lets the manager outlast a scene
    // change.
    EXPECT_EQ(manager->GetGameObject().GetScene(), SceneManager::DontDestroyScene());

    GameObject::Create("Duplicate")->AddComponent<HapticFeedbackManager>();
    // The frame gives the rejected duplicate time to be removed; the object count below relies on
    // it.
    Step();
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "HapticFeedbackManager instance already exists"));
    EXPECT_EQ(HapticFeedbackManager::Instance(), manager);
    EXPECT_EQ(GameObject::FindObjectsOfType<HapticFeedbackManager>().size(), 1u);
    EXPECT_TRUE(Haptics::IsInitialized()) << "the duplicate must not release the device";

    // Only when the real manager goes are both the instance and the device released, and the frame
    // after Destroy lets that happen.
    Destroy(manager);
    Step();
    EXPECT_EQ(HapticFeedbackManager::Instance(), nullptr);
    EXPECT_FALSE(Haptics::IsInitialized());
}
