#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "tests/game/flow/FlowFixture.h"

using namespace pz;

namespace {

// Every scene of the game on the narrowest supported screen (9:21), over the real content, measured
// with the font the window draws with: its own advance widths and kerning, loaded without a window.
class LabelFitTest : public test::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        ASSERT_NE(Font::Default(), nullptr) << "the game font is not installed: labels cannot be measured";
        UI::SetTextMeasure(
            [](const std::string& text, float size) { return RenderSystem::MeasureText(text, size); });
        Screen::SetSize(1080, 2520);
        Boot();
    }
    void TearDown() override {
        UI::SetTextMeasure(nullptr);
        Screen::SetSize(720, 1280);
        FlowFixture::TearDown();
    }
    // The labels of every loaded scene, shown or not.
    static std::vector<Text*> Labels() {
        std::vector<Text*> out;
        for (GameObject* go : GameObject::AllObjects())
            if (Text* text = go->GetComponent<Text>(); text && !go->IsPrototype())
                out.push_back(text);
        return out;
    }
    static std::string PathOf(const GameObject& go) {
        std::string path = go.Name();
        for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
            path = t->GetGameObject().Name() + "/" + path;
        return path;
    }
    // The label is drawn within its frame, across and down, and no smaller than `least` of its size.
    static void ExpectFits(const Text& text, float least, const std::string& what) {
        const RectTransform* rect = text.GetRectTransform();
        ASSERT_NE(rect, nullptr) << what;
        const float drawn = text.FittedFontSize();
        const Vector2 needed = UI::MeasureText(text.GetText(), drawn);
        EXPECT_LE(needed.x, rect->Size().x + 0.5f)
            << what << ": \"" << text.GetText() << "\" runs past its frame (" << needed.x << " in "
            << rect->Size().x << ")";
        EXPECT_LE(needed.y, rect->Size().y + 0.5f)
            << what << ": \"" << text.GetText() << "\" runs out of its frame's height (" << needed.y << " in "
            << rect->Size().y << ")";
        EXPECT_GE(drawn, least * text.FontSize())
            << what << ": \"" << text.GetText() << "\" shrinks too far to be read; the frame is too small";
    }
};

} // namespace

// "TABLECLOTH TERROR" ran past its banner and "NOT ENOUGH COINS" into the price pill: a label
// is drawn smaller rather than past its frame, and every frame of every scene is large enough for
// its text to stay readable (at least 70 % of its size).
TEST_F(LabelFitTest, EveryLabelOfEverySceneFitsItsFrameOnTheNarrowestScreen) {
    const char* scenes[] = {"Loading",      "GameUI",        "Pause",         "FrontEnd",
                            "ResultScreen", "ResultFail",    "Chests",        "Objectives",
                            "DailyRewards", "Customization", "ProgressScreen"};
    for (const char* name : scenes)
        if (!SceneManager::GetSceneByName(name).IsValid())
            SceneManager::LoadScene(name, LoadSceneMode::Additive);
    Step(2);
    UI::UpdateLayout();
    const std::vector<Text*> labels = Labels();
    ASSERT_GT(labels.size(), 100u) << "every scene is loaded";
    for (const Text* text : labels)
        if (!text->GetText().empty())
            ExpectFits(*text, 0.7f, PathOf(text->GetGameObject()));

    // Texts set while playing, in every frame of that name that shows them: the longest each
    // one meets.
    struct Case {
        const char* label;
        std::string text;
    };
    std::vector<Case> cases = {{"LevelText", "TABLECLOTH TERROR"},
                               {"LevelText", "BOSS LEVEL"},
                               {"PurchaseLabel", "NOT ENOUGH COINS"},
                               {"PurchaseLabel", "UNLOCK RANDOM"},
                               {"ResetSaveButtonLabel", "TAP AGAIN TO RESET"},
                               {"PropsLeftLabel", "LEFT: 99"},
                               {"DayLabel", "DAY 30"},
                               {"CoinLabel", "999999"},
                               {"RewardLabel", "99999"}};
    for (int level = 0; GameInstance::GetLevelId(level, false); ++level)
        if (const LevelSettings* settings = GameInstance::GetLevelSettings(level))
            for (const char* label : {"LevelText", "LevelLabel"})
                cases.push_back({label, settings->displayString});
    for (const Case& c : cases) {
        int frames = 0;
        for (Text* text : Labels())
            if (text->GetGameObject().Name() == c.label) {
                ++frames;
                const std::string shown = text->GetText();
                text->SetText(c.text);
                ExpectFits(*text, 0.7f, PathOf(text->GetGameObject()));
                text->SetText(shown);
            }
        EXPECT_GT(frames, 0) << "no label " << c.label;
    }
}
