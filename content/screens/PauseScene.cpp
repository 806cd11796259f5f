#include <string>
#include <vector>

#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/player/PlayerData.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/PauseScreen.h"
#include "game/widgets/ColumnLayout.h"
#include "game/widgets/ToggleGroup.h"
#include "game/widgets/ToggleOption.h"

namespace pz::content {
namespace {

using namespace screens;

// One option row: its name, and a switch whose "OFF" and "ON" pills are the two members of a
// radio group, so exactly one shows.
std::vector<GameObject*> BuildOptionRow(Transform& card, const char* label, const char* name,
                                        PlayerData::Option option, float y) {
    Text* caption =
        MakeText(std::string(name) + "Name", card, {{0.0f, 1.0f}, {80.0f, y}, {380.0f, 100.0f}, {0.0f, 0.5f}},
                 label, 62.0f, palette::Cocoa, Text::Alignment::Left);
    Image* track = MakeImage(name, card, {{1.0f, 1.0f}, {-80.0f, y}, {260.0f, 110.0f}, {1.0f, 0.5f}},
                             palette::CocoaGlass, "", 55.0f);
    track->SetRaycastTarget(true);
    GameObject* go = &track->GetGameObject();
    go->AddComponent<Toggle>();

    ToggleGroup* members[2] = {};
    const char* texts[2] = {"OFF", "ON"};
    const Color colors[2] = {palette::Coral, palette::Mint};
    const float xs[2] = {-62.0f, 62.0f};
    for (int i = 0; i < 2; ++i) {
        Image* pill = MakeImage(std::string(name) + texts[i], track->GetTransform(),
                                {{0.5f, 0.5f}, {xs[i], 0.0f}, {126.0f, 96.0f}}, colors[i], "", 48.0f);
        MakeText(std::string(name) + texts[i] + "Label", pill->GetTransform(),
                 {{0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 90.0f}}, texts[i], 44.0f, palette::Cream);
        members[i] = pill->GetGameObject().AddComponent<ToggleGroup>();
        members[i]->ActiveState = &pill->GetGameObject();
    }
    members[0]->OtherToggles = {members[1]};
    members[1]->OtherToggles = {members[0]};
    members[1]->Default = true;
    go->AddComponent<ToggleOption>()->Option = option;
    return {go, &caption->GetGameObject()};
}

// A development row: shown by the screen only while the debug tools are open.
std::vector<GameObject*> BuildLevelSelector(Transform& card, PauseScreen& screen) {
    Text* name =
        MakeText("LevelSelectorName", card, {{0.0f, 0.0f}, {80.0f, 150.0f}, {380.0f, 80.0f}, {0.0f, 0.5f}},
                 "LEVEL", 44.0f, palette::Cocoa, Text::Alignment::Left);
    screen.m_DevelopmentRows.emplace_back(&name->GetGameObject());
    Image* box =
        MakeImage("LevelSelector", card, {{1.0f, 0.0f}, {-80.0f, 150.0f}, {300.0f, 80.0f}, {1.0f, 0.5f}},
                  palette::CocoaGlass, "", 20.0f);
    box->SetRaycastTarget(true);
    screen.m_DevelopmentRows.emplace_back(&box->GetGameObject());
    auto* list = box->GetGameObject().AddComponent<Dropdown>();
    list->SetItemHeight(70.0f);
    list->SetCaptionText(MakeText("LevelSelectorCaption", box->GetTransform(),
                                  {{0.5f, 0.5f}, {0.0f, 0.0f}, {280.0f, 70.0f}}, "", 44.0f, palette::Cream));
    // The selector fills the list once and retires its own object; the list stays.
    auto* select = MakeElement("LevelSelect", card, {})->AddComponent<LevelSelect>();
    select->m_LevelSelector = list;
    list->OnValueChanged.Bind(select, [select = Ref<LevelSelect>(select)](int index) {
        if (LevelSelect* s = select.Get())
            s->OnValueChanged(index);
    });
    return {&box->GetGameObject(), &name->GetGameObject()};
}

} // namespace

void BuildPauseScene() {
    GameObject* canvas = MakeScreenCanvas("PauseCanvas", 30);
    auto* screen = canvas->AddComponent<PauseScreen>();
    // The dimmed room takes the pointer: no drag reaches the table while paused.
    MakeFill("Backdrop", canvas->GetTransform())->AddComponent<Image>()->SetColor(palette::Backdrop);
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();

    Image* card =
        MakeImage("Card", safe, {{0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 1240.0f}}, palette::Cream, "", 64.0f);
    Transform& c = card->GetTransform();
    Text* title = MakeText("Title", c, {{0.5f, 1.0f}, {0.0f, -110.0f}, {800.0f, 130.0f}}, "PAUSED", 100.0f,
                           palette::Tangerine);
    const auto sound = BuildOptionRow(c, "SOUND", "SoundToggle", PlayerData::Option::Sounds, -300.0f);
    const auto music = BuildOptionRow(c, "MUSIC", "MusicToggle", PlayerData::Option::Music, -450.0f);
    const auto vibration =
        BuildOptionRow(c, "VIBRATION", "VibrationToggle", PlayerData::Option::Vibrations, -600.0f);

    GameObject* resume =
        MakeButton("ResumeButton", c, {{0.5f, 0.0f}, {0.0f, 330.0f}, {480.0f, 140.0f}}, palette::Mint,
                   "RESUME", 66.0f, palette::Cream, [screen = Ref<PauseScreen>(screen)] {
                       if (PauseScreen* s = screen.Get())
                           s->OnClickResume();
                   });
    // Starts over as a new player; the screen asks for a second tap first.
    GameObject* reset =
        MakeButton("ResetSaveButton", c, {{0.5f, 0.0f}, {0.0f, 470.0f}, {480.0f, 76.0f}}, palette::Coral,
                   "RESET SAVE", 40.0f, palette::Cream, [screen = Ref<PauseScreen>(screen)] {
                       if (PauseScreen* s = screen.Get())
                           s->OnClickResetSave();
                   });
    if (Transform* label = reset->GetTransform().Find("ResetSaveButtonLabel"))
        screen->m_ResetSaveLabel = label->GetGameObject().GetComponent<Text>();
    const auto levelRow = BuildLevelSelector(c, *screen);
    // Shown by the screen only where the law asks for a consent form; it opens the form again.
    screen->m_GDPRButton =
        MakeButton("PrivacyButton", c, {{0.5f, 0.0f}, {0.0f, 62.0f}, {360.0f, 76.0f}}, palette::CocoaGlass,
                   "PRIVACY", 40.0f, palette::Cream, [screen = Ref<PauseScreen>(screen)] {
                       if (PauseScreen* s = screen.Get())
                           s->OnClickGDPR();
                   });

    // The card holds what shows: the development row and the privacy button give their place
    // back when hidden, so the card has no hole.
    auto* layout = card->GetGameObject().AddComponent<ColumnLayout>();
    layout->m_Bottom = 24.0f;
    layout->AddRow({&title->GetGameObject()}, 45.0f);
    layout->AddRow(sound, 70.0f);
    layout->AddRow(music, 40.0f);
    layout->AddRow(vibration, 40.0f);
    layout->AddRow({reset}, 77.0f);
    layout->AddRow({resume}, 32.0f);
    layout->AddRow(levelRow, 70.0f);
    layout->AddRow({screen->m_GDPRButton.Get()}, 40.0f);
    layout->Arrange();
}

} // namespace pz::content
