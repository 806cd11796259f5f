#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/screens/ActiveMenu.h"
#include "game/screens/CanvasFader.h"
#include "game/screens/GameCanvasFader.h"
#include "game/screens/LoadingScreen.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/GameProcess.h"

using namespace pz;

namespace {

// The real content booted to the front end, and a screen "Faded" whose canvases fade with the
// durations a test sets.
class ScreenFadeTest : public test::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        ActiveMenu::ResetForTests();
        SceneManager::RegisterBuilder("Faded", [this](Scene) {
            for (const Durations& d : m_Faders) {
                GameObject* go = GameObject::CreateWith<RectTransform>("FadedCanvas");
                go->AddComponent<Canvas>();
                go->AddComponent<CanvasGroup>();
                auto* fader = go->AddComponent<CanvasFader>();
                fader->m_FadeInDuration = d.in;
                fader->m_FadeOutDuration = d.out;
            }
        });
        Boot();
    }
    void TearDown() override {
        ActiveMenu::ResetForTests();
        FlowFixture::TearDown();
    }
    struct Durations {
        float in, out;
    };
    Scene OpenFaded(std::vector<Durations> faders) {
        m_Faders = std::move(faders);
        Gameflow::PushScreen("Faded", nullptr);
        Step();
        return SceneManager::GetSceneByName("Faded");
    }
    static CanvasGroup* Group(Scene scene, size_t index = 0) {
        std::vector<CanvasGroup*> found;
        for (CanvasGroup* g : GameObject::FindObjectsOfType<CanvasGroup>())
            if (g->GetGameObject().GetScene() == scene)
                found.push_back(g);
        return index < found.size() ? found[index] : nullptr;
    }
    // Frames until the scene is gone, at most `limit`.
    int FramesUntilGone(Scene scene, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (!scene.IsValid())
                return i;
            Step();
        }
        return -1;
    }

    std::vector<Durations> m_Faders;
};

} // namespace

// Closed by the flow, a screen fades to transparent, taking no input meanwhile, and is unloaded
// only when its slowest fader is done; a fader with no fade-out does not hold it.
TEST_F(ScreenFadeTest, AScreenIsUnloadedOnlyOnceEveryFadeOutIsDone) {
    struct Case {
        std::vector<Durations> faders;
        int minFrames, maxFrames;
    } cases[] = {
        {{{0.0f, 0.2f}}, 11, 14},
        {{{0.0f, 0.2f}, {0.0f, 0.5f}}, 29, 32},
        {{{0.0f, 0.0f}}, 0, 1},
    };
    for (const Case& c : cases) {
        const Scene scene = OpenFaded(c.faders);
        ASSERT_TRUE(scene.IsValid());
        Gameflow::PopScreen(false);
        CanvasGroup* group = Group(scene);
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->Interactable());
        EXPECT_FALSE(group->BlocksRaycasts()) << "a closing screen takes no input";
        const int frames = FramesUntilGone(scene);
        EXPECT_GE(frames, c.minFrames) << c.faders.size() << " faders";
        EXPECT_LE(frames, c.maxFrames) << c.faders.size() << " faders";
    }
}

// Closed halfway through its fade-in, a screen fades out from where it is, at the fade-out's pace:
// it never flashes back to full alpha and takes half the fade-out to go.
TEST_F(ScreenFadeTest, AScreenClosedWhileFadingInFadesOutFromWhereItIs) {
    const Scene scene = OpenFaded({{0.4f, 0.4f}});
    Simulate(0.2);
    CanvasGroup* group = Group(scene);
    ASSERT_NE(group, nullptr);
    const float halfway = group->Alpha();
    EXPECT_NEAR(halfway, 0.5f, 0.08f);
    Gameflow::PopScreen(false);
    float last = halfway;
    int frames = 0;
    while (scene.IsValid() && frames < 100) {
        Step();
        ++frames;
        if (scene.IsValid()) {
            EXPECT_LE(group->Alpha(), last + 1e-6f) << "frame " << frames;
            last = group->Alpha();
        }
    }
    EXPECT_FALSE(scene.IsValid());
    EXPECT_LE(frames, 18) << "half the 0.4 s fade-out (12 frames and the unload), not all 24 frames of it";
}

// A fader whose canvas goes away, or whose object is destroyed mid-fade, never keeps its screen
// loaded: the flow must not stick on an invisible screen.
TEST_F(ScreenFadeTest, AFadeOnAGoneCanvasEndsAndTheScreenStillGoes) {
    Scene scene = OpenFaded({{0.0f, 0.5f}});
    Destroy(Group(scene));
    Step();
    Gameflow::PopScreen(false);
    EXPECT_GE(FramesUntilGone(scene), 0);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "its canvas group is gone"));

    scene = OpenFaded({{0.0f, 0.5f}});
    Gameflow::PopScreen(false);
    Step(3);
    Destroy(&Group(scene)->GetGameObject());
    EXPECT_LE(FramesUntilGone(scene), 5);
    EXPECT_EQ(Flow().ExpectedFades(scene), 0);
}

// A screen name nothing builds is refused with one line; the front end stays up and usable.
TEST_F(ScreenFadeTest, AnUnknownScreenNameChangesNothing) {
    ASSERT_EQ(Scenes().back(), "FrontEnd");
    const size_t hidden = Flow().HiddenMenuCount();
    CanvasGroup* menu = ActiveMenu::CanvasGroup();
    ASSERT_NE(menu, nullptr) << "the front end registers as the menu in front";
    Gameflow::ChangeScreen("NoSuchScreen");
    Gameflow::PushScreen("NoSuchScreen", menu);
    Simulate(0.5);
    EXPECT_EQ(Scenes().back(), "FrontEnd");
    EXPECT_EQ(Flow().HiddenMenuCount(), hidden);
    EXPECT_EQ(menu->Alpha(), 1.0f);
    EXPECT_TRUE(menu->Interactable());
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "no screen named \"NoSuchScreen\""));
}

// The newest menu that still exists is the one in front; destroying it hands the front back.
TEST_F(ScreenFadeTest, TheNewestLiveMenuIsInFront) {
    ActiveMenu::ResetForTests();
    auto makeMenu = [](const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* group = go->AddComponent<CanvasGroup>();
        go->AddComponent<ActiveMenu>();
        return group;
    };
    CanvasGroup* older = makeMenu("Older");
    CanvasGroup* newer = makeMenu("Newer");
    Step();
    EXPECT_EQ(ActiveMenu::CanvasGroup(), newer);
    Destroy(&newer->GetGameObject());
    Step();
    EXPECT_EQ(ActiveMenu::CanvasGroup(), older);
    EXPECT_EQ(ActiveMenu::Count(), 1u);
    Destroy(older);
    Step();
    EXPECT_EQ(ActiveMenu::CanvasGroup(), nullptr) << "a menu whose group is gone is skipped";
}

// The HUD is hidden under the front end, fades in with the attempt and out with a pause.
TEST_F(ScreenFadeTest, TheHudFadesWithTheActionPhase) {
    const GameCanvasFader* fader = GameObject::FindObjectOfType<GameCanvasFader>();
    ASSERT_NE(fader, nullptr);
    const CanvasGroup* hud = fader->GetGameObject().GetComponent<CanvasGroup>();
    EXPECT_EQ(hud->Alpha(), 0.0f);
    EXPECT_FALSE(hud->Interactable());
    Gameflow::StartActionPhase(GameInstance::Level());
    Simulate(0.1);
    EXPECT_NEAR(hud->Alpha(), 0.5f, 0.1f);
    Simulate(0.2);
    EXPECT_EQ(hud->Alpha(), 1.0f);
    EXPECT_TRUE(hud->Interactable());
    Gameflow::PauseGame();
    Simulate(0.3);
    EXPECT_EQ(hud->Alpha(), 0.0f);
    Gameflow::ResumeGame();
    Simulate(0.3);
    EXPECT_EQ(hud->Alpha(), 1.0f);
}

namespace {
class LoadingBarTest : public test::EngineFixture {};
} // namespace

// The bar and its label follow real time over the minimum load time; the boot goes on in the
// first frame at or after it. A label left empty stays empty.
TEST_F(LoadingBarTest, TheBarFillsOverTheMinimumLoadTime) {
    Gameflow::ResetForTests();
    for (const bool label : {true, false}) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Loading");
        auto* screen = go->AddComponent<LoadingScreen>();
        screen->m_MinimumLoadTime = 3.0f;
        auto* bar = GameObject::CreateWith<RectTransform>("Bar", &go->GetTransform())->AddComponent<Slider>();
        auto* percent =
            GameObject::CreateWith<RectTransform>("Percent", &go->GetTransform())->AddComponent<Text>();
        percent->SetText(label ? "0%" : "");
        screen->m_LoadingBar = bar;
        screen->m_LoadingPercent = percent;
        Step(); // starts: the clock starts now
        Step(90);
        EXPECT_NEAR(bar->Value(), 0.5f, 1e-3f);
        EXPECT_EQ(percent->GetText(), label ? "50%" : "");
        EXPECT_FALSE(Gameflow::LoadingDone());
        Step(89);
        EXPECT_FALSE(Gameflow::LoadingDone()) << "one frame short of 3 s";
        Step();
        EXPECT_TRUE(Gameflow::LoadingDone());
        EXPECT_EQ(bar->Value(), 1.0f);
        EXPECT_EQ(percent->GetText(), label ? "100%" : "");
        Step(2);
        Gameflow::ResetForTests();
    }
}

// Resized to a wide desktop window and back, the screens keep a portrait column centred in the
// window, as tall as the window, and return to the full width.
TEST_F(ScreenFadeTest, AResizedWindowKeepsThePortraitLayout) {
    GameObject* safe = UI::Find("FrontEndCanvas/SafeArea");
    ASSERT_NE(safe, nullptr);
    const RectTransform* rect = RectTransform::Of(&safe->GetTransform());
    Screen::SetSize(1920, 1080);
    Step();
    const float column = 1080.0f * 9.0f / 16.0f / 1920.0f;
    EXPECT_NEAR(rect->AnchorMin().x, 0.5f - column / 2, 1e-4f);
    EXPECT_NEAR(rect->AnchorMax().x, 0.5f + column / 2, 1e-4f);
    EXPECT_EQ(rect->AnchorMin().y, 0.0f);
    EXPECT_EQ(rect->AnchorMax().y, 1.0f);
    Screen::SetSize(720, 1280);
    Step();
    EXPECT_EQ(rect->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), Vector2(1, 1));
}

namespace {
// The real boot with cross-promotion on (as shipped) and the consent already given, in a window
// run: the promotion stays up until its close button (here: the test) closes it.
class LoadingPromotionTest : public test::FlowFixture {
protected:
    std::vector<std::string> Designs() const {
        std::vector<std::string> out;
        for (const auto& j : test::ReadEventLog(m_Dir / "events.jsonl"))
            if (j["type"] == "analytics" && j["kind"] == "design")
                out.push_back(j["event"]);
        return out;
    }
};
} // namespace

// The promotion plays instead of the bar; the boot waits for it however long it stays, and goes
// on the frame after it closes (well before the bar's minimum time when it is short).
TEST_F(LoadingPromotionTest, TheBootWaitsForThePromotionAndGoesOnWhenItCloses) {
    ASSERT_TRUE(Settings().Ads.UseCrossPromo) << "the shipped settings play the promotion";
    ASSERT_TRUE(EventLog::Open((m_Dir / "events.jsonl").string()));
    Preferences::SetInt(PromoLibrary::StatusKey, PromoLibrary::Accepted);
    PromoLibrary::Configure({});
    SceneManager::LoadScene("Boot");
    QelBootstrap::Bootstrap::AutoLoad();
    Quorvane::SDKSetup::SetupSDK();
    Simulate(5.0);
    EXPECT_TRUE(PromoLibrary::PromotionOpen());
    EXPECT_FALSE(Gameflow::LoadingDone()) << "the promotion is still up";
    const LoadingScreen* screen = GameObject::FindObjectOfType<LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->PlayingCrossPromo());
    GameObject* frame = UI::Find("CrossPromoFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->ActiveSelf());

    PromoLibrary::ClosePromotion();
    PromoLibrary::WaitIdle();
    Step();
    EXPECT_TRUE(Gameflow::LoadingDone());
    Simulate(1.0);
    EXPECT_EQ(Scenes().back(), "FrontEnd");
    // Still there, but drawing nothing and taking no pointer.
    ASSERT_NE(GameObject::FindObjectOfType<LoadingScreen>(), nullptr);
    EXPECT_FALSE(frame->ActiveSelf());
    const CanvasGroup* root = UI::Find("LoadingRoot")->GetComponent<CanvasGroup>();
    EXPECT_EQ(root->Alpha(), 0.0f);
    EXPECT_FALSE(root->BlocksRaycasts());
    EventLog::Close();

    const std::vector<std::string> designs = Designs();
    const auto at = [&](const char* event) {
        return std::find(designs.begin(), designs.end(), event) - designs.begin();
    };
    EXPECT_LT(at("CrossPromo:Start"), at("CrossPromo:End"));
    EXPECT_LT(at("CrossPromo:End"), static_cast<long>(designs.size()));
    EXPECT_EQ(at("LoadScreen:Start"), static_cast<long>(designs.size())) << "no bar was shown";
}
