#include <string>

#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/LevelSettings.h"
#include "game/flow/FlowChange.h"
#include "game/flow/GameInstance.h"
#include "game/screens/LevelResult.h"

namespace pz::content {

using namespace screens;

void BuildResultScene(bool won) {
    GameObject* canvas = MakeScreenCanvas(won ? "ResultCanvas" : "ResultFailCanvas", 20);
    if (won)
        canvas->AddComponent<LevelResult>();
    // The dimmed room behind the card takes the pointer, so no drag reaches the table.
    MakeFill("Backdrop", canvas->GetTransform())->AddComponent<Image>()->SetColor(palette::Backdrop);
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();

    Image* card =
        MakeImage("Card", safe, {{0.5f, 0.5f}, {0.0f, 40.0f}, {860.0f, 940.0f}}, palette::Cream, "", 64.0f);
    Transform& c = card->GetTransform();
    MakeText("Outcome", c, {{0.5f, 1.0f}, {0.0f, -110.0f}, {800.0f, 120.0f}},
             won ? "LEVEL COMPLETE!" : "LEVEL FAILED", 84.0f, won ? palette::Tangerine : palette::Coral);

    const LevelSettings* level = GameInstance::CurrentLevel();
    MakeText("LevelLabel", c, {{0.5f, 1.0f}, {0.0f, -210.0f}, {800.0f, 80.0f}},
             level ? level->displayString : "", 56.0f, palette::Cocoa);

    if (won) {
        MakeImage("Star", c, {{0.5f, 0.5f}, {0.0f, 70.0f}, {230.0f, 230.0f}}, palette::Honey, "star");
    } else {
        const char* reason = GameInstance::Result < 0 ? "Out of props!" : "The owner came home!";
        MakeText("FailLabel", c, {{0.5f, 0.5f}, {0.0f, 70.0f}, {800.0f, 100.0f}}, reason, 64.0f,
                 palette::Cocoa);
    }

    Image* scorePill = MakeImage("ScorePanel", c, {{0.5f, 0.5f}, {0.0f, -130.0f}, {460.0f, 110.0f}},
                                 palette::CocoaGlass, "", 55.0f);
    MakeImage("CoinIcon", scorePill->GetTransform(), {{0.0f, 0.5f}, {62.0f, 0.0f}, {84.0f, 84.0f}},
              palette::Honey, "coin");
    MakeText("ScoreLabel", scorePill->GetTransform(), {{0.5f, 0.5f}, {40.0f, 0.0f}, {340.0f, 100.0f}},
             "SCORE: " + std::to_string(GameInstance::Score), 58.0f, palette::Cream);

    Image* next = MakeImage("NextButton", c, {{0.5f, 0.0f}, {0.0f, 130.0f}, {480.0f, 140.0f}},
                            won ? palette::Mint : palette::Tangerine, "", 70.0f);
    next->SetRaycastTarget(true);
    MakeText("NextLabel", next->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 120.0f}},
             won ? "NEXT" : "TRY AGAIN", 66.0f, palette::Cream);
    auto* button = next->GetGameObject().AddComponent<Button>();
    button->OnClick.Bind(button, [] { FlowChange::Set(FlowChange::Change::StartNextLevel); });
}

} // namespace pz::content
