#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "tests/game/flow/FlowFixture.h"

using namespace pz;

namespace {

// Every scene of the game on the narrowest supported screen (9:21), over the real content.
class LabelFitTest : public test::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        Screen::SetSize(1080, 2520);
        Boot();
    }
    void TearDown() override {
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
    // The label is drawn within its frame, and no smaller than `least` of its size.
    static void ExpectFits(const Text& text, float least, const std::string& what) {
        const RectTransform* rect = text.GetRectTransform();
        ASSERT_NE(rect, nullptr) << what;
        const float drawn = text.FittedFontSize();
        EXPECT_LE(UI::MeasureText(text.GetText(), drawn).x, rect->Size().x + 0.5f)
            << what << ": \"" << text.GetText() << "\" runs past its frame";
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

    // Texts set while playing, in the frames that show them.
    struct Case {
        const char* label;
        const char* text;
    };
    for (const Case& c :
         {Case{"LevelText", "TABLECLOTH TERROR"}, Case{"LevelText", "BOSS LEVEL"},
          Case{"PurchaseLabel", "NOT ENOUGH COINS"}, Case{"PurchaseLabel", "UNLOCK RANDOM"}}) {
        GameObject* go = UI::Find(c.label, true);
        ASSERT_NE(go, nullptr) << c.label;
        Text* text = go->GetComponent<Text>();
        text->SetText(c.text);
        ExpectFits(*text, 0.7f, c.label);
    }
}
