#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/Haptics.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/FlowChange.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/meta/Pool.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/runtime/Bootstrap.h"
#include "game/runtime/MainThreadRunner.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/TempDir.h"

using namespace pz;
using Change = FlowChange::Change;

namespace {

// Runs a callback from inside one frame's per-frame step.
class FrameAction final : public Component {
public:
    std::function<void()> Action;

protected:
    void Update() override {
        if (auto a = std::exchange(Action, nullptr))
            a();
    }
};

// The real content booted to the front end, with the flow's events recorded with their frame.
class FlowChangeTest : public test::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        Haptics::ClearHistory();
        Record(Gameflow::OnActionPhaseReset, "Reset");
        Record(Gameflow::OnActionPhaseStart, "Start");
        Record(Gameflow::OnPauseGame, "Pause");
        Record(Gameflow::OnResumeGame, "Resume");
        m_Subs +=
            Gameflow::OnActionPhaseEnd.Subscribe([this](bool won) { Add(won ? "End(won)" : "End(lost)"); });
        m_Subs += SceneManager::SceneLoaded.Subscribe([this](Scene s) { Add("Loaded(" + s.Name() + ")"); });
        Boot();
        ASSERT_EQ(Scenes(), (std::vector<std::string>{"Game", "GameUI", "FrontEnd"}));
        ClearEvents();
    }
    void TearDown() override {
        FlowFixture::TearDown();
        Haptics::ClearHistory();
    }
    CanvasGroup* MakeMenu() { return GameObject::Create("MenuRoot")->AddComponent<CanvasGroup>(); }
};

using SceneList = std::vector<std::string>;

} // namespace

TEST_F(FlowChangeTest, PauseAndPushPausesBeforeTheScreenLoadsAndHidesTheMenu) {
    CanvasGroup* menu = MakeMenu();
    FlowChange::Set(Change::PauseAndPush, "Menu", menu);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Pause", "Loaded(Menu)"}));
    EXPECT_EQ(menu->Alpha(), 0.0f);
    EXPECT_FALSE(menu->Interactable());
}

TEST_F(FlowChangeTest, PopClosesTheTopScreenWithOrWithoutAMenuToReveal) {
    CanvasGroup* menu = MakeMenu();
    FlowChange::Set(Change::Push, "Menu", menu);
    FlowChange::Set(Change::Pop);
    Simulate(0.4); // the real front end fades out for 0.2 s before it goes
    EXPECT_EQ(menu->Alpha(), 1.0f);
    EXPECT_TRUE(menu->Interactable());
    EXPECT_EQ(Scenes(), (SceneList{"Game", "GameUI", "FrontEnd"}));

    // The front end was opened without hiding anything.
    FlowChange::Set(Change::Pop);
    Simulate(0.4); // the real front end fades out for 0.2 s before it goes
    EXPECT_EQ(Scenes(), (SceneList{"Game", "GameUI"}));
}

TEST_F(FlowChangeTest, ReplaceKeepsTheStackReplaceAllAndPopAllClearIt) {
    FlowChange::Set(Change::Push, "Menu", MakeMenu());
    FlowChange::Set(Change::Replace, "Menu2");
    Simulate(0.4); // the real front end fades out for 0.2 s before it goes
    EXPECT_EQ(Scenes(), (SceneList{"Game", "GameUI", "FrontEnd", "Menu2"}));
    FlowChange::Set(Change::ReplaceAll, "Shop");
    Simulate(0.4); // the real front end fades out for 0.2 s before it goes
    EXPECT_EQ(Scenes(), (SceneList{"Game", "GameUI", "Shop"}));
    FlowChange::Set(Change::PopAll);
    Simulate(0.4); // the real front end fades out for 0.2 s before it goes
    EXPECT_EQ(Scenes(), (SceneList{"Game", "GameUI"}));
}

TEST_F(FlowChangeTest, GameStartAndResumeCloseEveryScreenFirst) {
    PlayerData::Instance()->Level = 2;
    FlowChange::Set(Change::GameStart);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Start"}));
    EXPECT_EQ(GameInstance::Level(), 2);
    EXPECT_TRUE(PlaySession::Current().Active);
    Simulate(0.4); // the real front end fades out for 0.2 s before it goes
    EXPECT_EQ(Scenes(), (SceneList{"Game", "GameUI"}));

    FlowChange::Set(Change::PauseAndPush, "Menu");
    FlowChange::Set(Change::ResumeGame);
    Simulate(0.4); // the real front end fades out for 0.2 s before it goes
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Start", "Pause", "Loaded(Menu)", "Resume"}));
    EXPECT_EQ(Scenes(), (SceneList{"Game", "GameUI"}));
}

TEST_F(FlowChangeTest, StopGameNoResultEndsTheLevelLostForTheFrontEnd) {
    FlowChange::Set(Change::GameStart);
    Simulate(0.4); // the real front end fades out for 0.2 s before it goes
    m_Events.clear();
    FlowChange::Set(Change::StopGameNoResult);
    Simulate(0.4); // the real front end fades out for 0.2 s before it goes
    EXPECT_FALSE(PlaySession::Current().Active);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"End(lost)", "Loaded(FrontEnd)", "Reset"}));
    EXPECT_EQ(Scenes(), (SceneList{"Game", "GameUI", "FrontEnd"}));
}

TEST_F(FlowChangeTest, StartNextLevelResetsNowAndStartsAtTheEndOfTheSameFrame) {
    PlayerData::Instance()->Level = 4;
    auto* action = GameObject::Create("Action")->AddComponent<FrameAction>();
    action->Action = [] { FlowChange::Set(Change::StartNextLevel); };
    Step();
    ASSERT_EQ(m_Events, (std::vector<std::string>{"Reset", "Start"}));
    EXPECT_EQ(m_Frames[0], m_Frames[1]);
    EXPECT_EQ(GameInstance::Level(), 4);

    PlayerData::SetInstance(nullptr); // no record: no level to start
    m_Events.clear();
    FlowChange::Set(Change::StartNextLevel);
    Step();
    EXPECT_TRUE(m_Events.empty());
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "no player record"));
}

TEST_F(FlowChangeTest, APressGivesALightHapticPlaysItsSoundThenMoves) {
    Template source("TestFlowSource", [](GameObject& root) { root.AddComponent<AudioSource>(); });
    {
        ConstructionScope scope;
        GameObject::Create("Pools")->AddComponent<Pool>()->m_Pool = {{"AudioSource", &source, 1}};
    }
    auto* button = GameObject::Create("Button")->AddComponent<FlowChange>();
    button->Type = Change::Push;
    button->ID = "Menu";
    button->m_SFX.m_AudioClips = {std::make_shared<AudioClip>("click", 1000, std::vector<float>(100, 0.0f))};
    button->OnChange();

    EXPECT_EQ(Haptics::History(), (std::vector<Haptics::Pattern>{Haptics::Pattern::LightImpact}));
    EXPECT_EQ(Pool::Instance()->Find("AudioSource")->active.size(), 1u);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"Loaded(Menu)"}));

    PlayerData::Instance()->SetOption(PlayerData::Option::Vibrations, false);
    PlayerData::Instance()->SetOption(PlayerData::Option::Sounds, false);
    button->OnChange();
    EXPECT_EQ(Haptics::History().size(), 1u);
    EXPECT_EQ(m_Events.size(), 2u) << "muted options never stop the move";
}
