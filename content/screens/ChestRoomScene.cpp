/*
 * Builds the chest room's screen in code and wires it to a ChestRoom component on the canvas.
 * PrepareAlone first supplies what a booted game would already have; then the coin counter, top
 * prize, grid of cells and footer are made in turn. The pieces the room works with are stored in
 * its fields as they are made, so the room has to exist before the builders run. Taps come back
 * through ChestButton::OnClick, OnGetKeys and OnContinue. The builders only lay out and connect:
 * prize amounts, item icons and the choice of visible footer controls are not settled here.
 */
#include <filesystem>
#include <string>

#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameSettings.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/player/PlayerCoins.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/runtime/Bootstrap.h"
#include "game/screens/ChestButton.h"
#include "game/screens/ChestRoom.h"
#include "game/screens/PrizeUI.h"
#include "game/widgets/AnimationCurve.h"
#include "game/widgets/CoinRoller.h"

namespace pz::content {
namespace {

using namespace screens;

constexpr int kColumns = 3;
constexpr float kCell = 270.0f;
// Centre to centre, so cells of 270 have 30 between them.
constexpr float kPitch = 300.0f;
constexpr Color kWood{0.62f, 0.36f, 0.18f};
constexpr Color kWoodDark{0.45f, 0.25f, 0.12f};
constexpr Color kBrass{0.98f, 0.78f, 0.26f};
// Registration and the rollers' SpawnTemplate must use the same name, or the flying coins would
// not be found.
constexpr const char* kFlyingCoin = "ChestRoomCoin";

void RegisterFlyingCoin() {
    // The static's initialiser runs on the first call only, so building the scene again does not
    // register the template twice.
    static const bool registered = [] {
        Resources::RegisterTemplate(kFlyingCoin, [](GameObject& root) {
            MakeImage("Coin", root.GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}},
                      palette::Honey, "coin");
        });
        return true;
    }();
    (void)registered;
}

// A chest drawn from rounded blocks: the body, the lid above its seam, brass bands and a lock.
GameObject* MakeChest(Transform& cell, ChestRoom* room, int id) {
    Image* body = MakeImage("Chest_" + std::to_string(id), cell,
                            {{0.5f, 0.5f}, {0.0f, -10.0f}, {220.0f, 190.0f}}, kWood, "", 26.0f);
    // The button sits on the body, so the body has to take the pointer; the parts drawn on it are
    // decoration.
    body->SetRaycastTarget(true);
    Transform& b = body->GetTransform();
    // The lid starts 6 below the body's top and is 86 tall, so it ends at -92, exactly where the
    // seam begins. The lock is centred at -96 and straddles that seam. If one of them moves, the
    // others must follow.
    MakeImage("Lid", b, {{0.5f, 1.0f}, {0.0f, -6.0f}, {232.0f, 86.0f}, {0.5f, 1.0f}}, kWoodDark, "", 30.0f);
    MakeImage("Seam", b, {{0.5f, 1.0f}, {0.0f, -92.0f}, {220.0f, 10.0f}, {0.5f, 1.0f}}, palette::Cocoa);
    MakeImage("BandLeft", b, {{0.5f, 0.5f}, {-70.0f, 0.0f}, {22.0f, 190.0f}}, kBrass, "", 6.0f);
    MakeImage("BandRight", b, {{0.5f, 0.5f}, {70.0f, 0.0f}, {22.0f, 190.0f}}, kBrass, "", 6.0f);
    Image* lock = MakeImage("Lock", b, {{0.5f, 1.0f}, {0.0f, -96.0f}, {62.0f, 70.0f}}, kBrass, "", 14.0f);
    MakeImage("Keyhole", lock->GetTransform(), {{0.5f, 0.5f}, {0.0f, 4.0f}, {18.0f, 18.0f}}, palette::Cocoa,
              "circle");
    MakeImage("KeyholeSlot", lock->GetTransform(), {{0.5f, 0.5f}, {0.0f, -12.0f}, {8.0f, 22.0f}},
              palette::Cocoa);

    auto* chest = body->GetGameObject().AddComponent<ChestButton>();
    // The id is also the cell's index, so it matches the chest's place in m_ChestButtons and its
    // prize's place in m_Prizes.
    chest->Id = id;
    chest->m_ChestRoom = room;
    auto* button = body->GetGameObject().AddComponent<Button>();
    chest->m_Button = button;
    button->OnClick.Bind(chest, [chest] { chest->OnClick(); });
    return &body->GetGameObject();
}

// What the chest holds, under it: coins with their amount, or the item on a glowing disc.
PrizeUI* MakePrize(Transform& cell, int id) {
    GameObject* root =
        MakeElement("Prize_" + std::to_string(id), cell, {{0.5f, 0.5f}, {0.0f, 0.0f}, {kCell, kCell}});
    auto* prize = root->AddComponent<PrizeUI>();

    // Each cell gets both kinds of prize, coins here and the item below, stacked on the same spot.
    // PrizeUI receives both roots, and nothing here chooses between them.
    GameObject* coins =
        MakeElement("CoinPrize", root->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {kCell, kCell}});
    MakeImage("Glow", coins->GetTransform(), {{0.5f, 0.5f}, {0.0f, 24.0f}, {170.0f, 170.0f}},
              {1.0f, 0.86f, 0.45f, 0.35f}, "circle");
    MakeImage("Coin", coins->GetTransform(), {{0.5f, 0.5f}, {0.0f, 24.0f}, {128.0f, 128.0f}}, palette::Honey,
              "coin");
    prize->m_CoinAmount =
        MakeShadowedText("Amount", coins->GetTransform(), {{0.5f, 0.0f}, {0.0f, 44.0f}, {kCell, 70.0f}}, "0",
                         58.0f, palette::Cream);
    prize->m_CoinPrize = coins;

    GameObject* item =
        MakeElement("CustomizationPrize", root->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {kCell, kCell}});
    MakeImage("Glow", item->GetTransform(), {{0.5f, 0.5f}, {0.0f, 16.0f}, {220.0f, 220.0f}},
              {0.45f, 0.78f, 0.52f, 0.45f}, "circle");
    MakeImage("Disc", item->GetTransform(), {{0.5f, 0.5f}, {0.0f, 16.0f}, {170.0f, 170.0f}}, palette::Cream,
              "circle");
    MakeImage("Cat", item->GetTransform(), {{0.5f, 0.5f}, {0.0f, 16.0f}, {124.0f, 124.0f}},
              palette::Tangerine, "cathead");
    // Same size and centre as the cat's head and made after it, so the icon lies over the head as
    // if worn.
    prize->m_CustomizationIcon = MakeImage("Icon", item->GetTransform(),
                                           {{0.5f, 0.5f}, {0.0f, 16.0f}, {124.0f, 124.0f}}, palette::Cream);
    MakeShadowedText("New", item->GetTransform(), {{0.5f, 0.0f}, {0.0f, 30.0f}, {kCell, 64.0f}}, "NEW SKIN!",
                     46.0f, palette::Honey);
    prize->m_CustomizationPrize = item;

    auto* roller = root->AddComponent<CoinRoller>();
    // Coins start from this cell's prize, so each chest pays out from its own place in the grid.
    roller->Origin = &root->GetTransform();
    roller->SpawnTemplate = kFlyingCoin;
    roller->m_CoinSpawnRatio = 0.05f; // 100 coins: five flying
    roller->m_MaxCoinsRatio = 300;
    roller->DelayBetweenActivations = 0.05f;
    roller->DestroyOnCompletion = true;
    // Eases from 0 to 1 over 0.6, so a coin starts and ends its flight gently.
    roller->Distance = {AnimationCurve::EaseInOut(0.0f, 0.0f, 0.6f, 1.0f)};
    // Needs m_CoinAmount, so the coin layer has to be built before the roller is set up.
    roller->m_RewardLabel = prize->m_CoinAmount;
    roller->m_DecreaseSource = false; // the amount stays readable under the open chest
    // A missing clip leaves the list as it was instead of putting a null clip in it. The room's
    // button sound below is handled the same way.
    if (AudioClipPtr clip = AudioClipLibrary::Get("Coin"))
        roller->m_CoinsRollup.m_AudioClips = {clip};
    prize->m_CoinRoller = roller;
    return prize;
}

// The card hangs 300 below the safe area's top. The title banner ends at 120 + 150 = 270, which
// leaves 30 between them.
void BuildTopPrize(Transform& safe, ChestRoom& room) {
    Image* card =
        MakeImage("TopPrizePanel", safe, {{0.5f, 1.0f}, {0.0f, -300.0f}, {560.0f, 250.0f}, {0.5f, 1.0f}},
                  palette::CocoaGlass, "", 48.0f);
    Transform& c = card->GetTransform();
    MakeText("TopPrizeLabel", c, {{0.0f, 0.5f}, {40.0f, 40.0f}, {300.0f, 70.0f}, {0.0f, 0.5f}}, "TOP PRIZE",
             54.0f, palette::Honey, Text::Alignment::Left);
    MakeText("TopPrizeHint", c, {{0.0f, 0.5f}, {40.0f, -34.0f}, {300.0f, 60.0f}, {0.0f, 0.5f}},
             "in one chest!", 40.0f, palette::Cream, Text::Alignment::Left);
    Image* disc = MakeImage("TopPrizeDisc", c, {{1.0f, 0.5f}, {-40.0f, 0.0f}, {190.0f, 190.0f}, {1.0f, 0.5f}},
                            palette::Cream, "circle");
    GameObject* holder =
        MakeElement("TopPrize", disc->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f}});
    MakeImage("Cat", holder->GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {130.0f, 130.0f}},
              palette::Tangerine, "cathead");
    // The room gets only the icon; the cat's head beneath is fixed, and both are 130 square so
    // that they line up.
    room.m_TopPrize = MakeImage("Icon", holder->GetTransform(),
                                {{0.5f, 0.5f}, {0.0f, 0.0f}, {130.0f, 130.0f}}, palette::Cream);
}

// The key row, the earn button and the continue button all sit at a height of 260, so they take
// turns in one place and would cover each other if shown together. The no-thanks button has its
// own place below, at 110.
void BuildFooter(Transform& safe, ChestRoom& room) {
    room.m_CallToAction =
        MakeShadowedText("CallToAction", safe, {{0.5f, 0.0f}, {0.0f, 400.0f}, {960.0f, 100.0f}},
                         "Tap Chests to Unlock", 68.0f, palette::Cream);

    Image* keys = MakeImage("KeysRoot", safe, {{0.5f, 0.0f}, {0.0f, 260.0f}, {330.0f, 120.0f}},
                            palette::CocoaGlass, "", 60.0f);
    for (int i = 0; i < ChestRoom::KeysPerRoom; ++i) {
        // Puts three slots at -96, 0 and 96, centred in the panel with 12 between keys. The offset
        // and the panel's width are fixed for three, so another KeysPerRoom would need both
        // changed, as would the "GET 3 KEYS" text.
        const Place place{{0.5f, 0.5f}, {-96.0f + 96.0f * static_cast<float>(i), 0.0f}, {84.0f, 84.0f}};
        Image* slot =
            MakeImage("KeySlot_" + std::to_string(i), keys->GetTransform(), place, palette::UnlitStar, "key");
        // ActiveKeys holds only the bright keys. Each lies exactly over its unlit slot, so hiding
        // one uncovers the dim key beneath.
        room.ActiveKeys.emplace_back(MakeImage("Key", slot->GetTransform(),
                                               {{0.5f, 0.5f}, {0.0f, 0.0f}, {84.0f, 84.0f}}, palette::Honey,
                                               "key"));
    }
    room.m_KeysRoot = &keys->GetGameObject();

    // The click handlers keep this raw pointer. The room is a component of the canvas and the
    // buttons are below that canvas, so they belong to one hierarchy.
    ChestRoom* r = &room;
    GameObject* earn = MakeButton("EarnKeysButton", safe, {{0.5f, 0.0f}, {0.0f, 260.0f}, {560.0f, 150.0f}},
                                  palette::Mint, "", 60.0f, palette::Cream, [r] { r->OnGetKeys(); });
    // Shifted 50 to the right of centre to leave room for the video icon at the button's left end.
    MakeText("EarnLabel", earn->GetTransform(), {{0.5f, 0.5f}, {50.0f, 0.0f}, {400.0f, 120.0f}}, "GET 3 KEYS",
             62.0f, palette::Cream);
    Image* play = MakeImage("VideoIcon", earn->GetTransform(), {{0.0f, 0.5f}, {70.0f, 0.0f}, {84.0f, 84.0f}},
                            palette::Cream, "circle");
    MakeText("Play", play->GetTransform(), {{0.5f, 0.5f}, {4.0f, 0.0f}, {84.0f, 84.0f}}, ">", 54.0f,
             palette::Mint);
    room.m_EarnKeysButton = earn;

    // The background is fully transparent, so only the words show. It calls OnContinue just as the
    // continue button does, so both ways out run the same code.
    GameObject* noThanks =
        MakeButton("NoThanksButton", safe, {{0.5f, 0.0f}, {0.0f, 110.0f}, {380.0f, 100.0f}},
                   {0.0f, 0.0f, 0.0f, 0.0f}, "No thanks", 50.0f, palette::Cream, [r] { r->OnContinue(); });
    room.m_NoThanksButton = noThanks;

    GameObject* next = MakeButton("ContinueButton", safe, {{0.5f, 0.0f}, {0.0f, 260.0f}, {480.0f, 140.0f}},
                                  palette::Mint, "CONTINUE", 66.0f, palette::Cream, [r] { r->OnContinue(); });
    room.m_ContinueButton = next;
}

// The catalogue reads its pages through the main-thread runner, which starts when the scene's
// objects wake; this wakes after it, before the room deals.
class LoneCatalogue final : public Component {
protected:
    // Does nothing when a catalogue is already present or its resource does not exist, so an
    // existing one is never initialised a second time.
    void OnCreate() override {
        if (!CustomizationDatabase::Instance() && Resources::Exists(CustomizationDatabase::ResourcePath))
            if (auto* database = Resources::Load<CustomizationDatabase>(CustomizationDatabase::ResourcePath))
                database->Init();
    }
};

// Booted games have all of this already. Opened alone (`--scene Chests`), the room brings the
// settings, the player's save (read, or a new record that is not written until a chest opens),
// the runner the catalogue reads through, the catalogue, the sound and ad services, so it deals, pays,
// saves and plays its key video as it does after a won level.
void PrepareAlone() {
    // Existing settings mean the game has booted. Leaving here keeps the live player data and
    // services from being replaced or doubled.
    if (GameSettings::Instance())
        return;
    // Settings are initialised before the routine starter. A path that does not exist, or does not
    // load as a BootstrapSystem, is skipped without stopping the rest.
    for (const char* path : {"GameSettings", "RoutineStarterInitializer"})
        if (Resources::Exists(path))
            if (auto* system = Resources::Load<QelBootstrap::BootstrapSystem>(path))
                system->Init();
    // Player data that is already in memory wins over the file, so progress not yet saved is not
    // overwritten by an older save.
    if (!PlayerData::Instance()) {
        if (std::filesystem::exists(SaveSystem::SavePath()))
            SaveSystem::Load();
        else
            PlayerData::SetInstance(PlayerData::CreateNew());
    }
    // The runner comes first because the catalogue reads through it. These objects outlive the
    // scene, while the catalogue's helper object below is not marked to be kept.
    for (const char* services : {"MainThreadRunner", "GameServices", "AdServices"})
        if (Resources::FindTemplate(services))
            if (GameObject* go = Resources::Instantiate(services))
                KeepAcrossSceneLoads(go);
    // Created after the runner on purpose: moved above the loop, it could wake before the runner
    // has started.
    GameObject::Create("LoneCatalogue")->AddComponent<LoneCatalogue>();
}

} // namespace

void BuildChestRoomScene() {
    // Has to come first, so that settings, save and services are in place before any of the room's
    // components are added.
    PrepareAlone();
    RegisterFlyingCoin();
    GameObject* canvas = MakeScreenCanvas("ChestRoomCanvas", 30);
    // The room's own backdrop takes the pointer, so no tap falls through to the table.
    MakeFill("Backdrop", canvas->GetTransform())
        ->AddComponent<Image>()
        ->SetColor({0.16f, 0.09f, 0.05f, 0.92f});
    // Only the controls keep to the safe area. The backdrop hangs from the canvas itself, so it
    // also covers the screen's edges outside it.
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();
    auto* room = canvas->AddComponent<ChestRoom>();
    if (AudioClipPtr clip = AudioClipLibrary::Get("Pop"))
        room->m_ButtonSFX.m_AudioClips = {clip};

    Image* banner =
        MakeImage("TitleBanner", safe, {{0.5f, 1.0f}, {0.0f, -120.0f}, {760.0f, 150.0f}, {0.5f, 1.0f}},
                  palette::Tangerine, "", 75.0f);
    MakeShadowedText("Title", banner->GetTransform(), {{0.5f, 0.5f}, {0.0f, 4.0f}, {720.0f, 130.0f}},
                     "CHEST ROOM", 92.0f, palette::Cream);

    Image* coins = MakeImage("Coins", safe, {{1.0f, 1.0f}, {-30.0f, -24.0f}, {260.0f, 86.0f}, {1.0f, 1.0f}},
                             palette::Cream, "", 43.0f);
    MakeImage("CoinIcon", coins->GetTransform(), {{0.0f, 0.5f}, {48.0f, 0.0f}, {70.0f, 70.0f}},
              palette::Honey, "coin");
    Text* coinLabel = MakeText("CoinLabel", coins->GetTransform(),
                               {{1.0f, 0.5f}, {-24.0f, 0.0f}, {150.0f, 76.0f}, {1.0f, 0.5f}}, "0", 48.0f,
                               palette::Cocoa, Text::Alignment::Right);
    coins->GetGameObject().AddComponent<PlayerCoins>()->CoinLabel = coinLabel;
    // The target is the whole counter panel, so coins head for the same place where PlayerCoins
    // has its label.
    room->m_CoinMoveTarget = coins;

    BuildTopPrize(safe, *room);

    GameObject* grid =
        MakeElement("Chests", safe, {{0.5f, 0.5f}, {0.0f, -40.0f}, {kPitch * kColumns, kPitch * kColumns}});
    for (int i = 0; i < kChestRoomChests; ++i) {
        // Cells fill row by row from the top left. Index 0 goes to (-300, 300) and index 5, column
        // 2 of row 1, to (300, 0). Subtracting 1 centres three columns and three rows; y is
        // negated because it grows upward while rows count downward.
        const int column = i % kColumns;
        const int row = i / kColumns;
        const Place place{{0.5f, 0.5f},
                          {kPitch * static_cast<float>(column - 1), -kPitch * static_cast<float>(row - 1)},
                          {kCell, kCell}};
        Image* cell = MakeImage("Cell_" + std::to_string(i), grid->GetTransform(), place, palette::CocoaGlass,
                                "", 36.0f);
        // The prize is made before the chest, so the chest is the later sibling and is drawn over
        // it. In the other order the prize would show on top of a closed chest.
        room->m_Prizes.emplace_back(MakePrize(cell->GetTransform(), i));
        // Both lists grow once per pass, so entry i of each belongs to cell i. Skipping one of
        // them for a cell would pair later chests with the wrong prizes.
        room->m_ChestButtons.emplace_back(
            MakeChest(cell->GetTransform(), room, i)->GetComponent<ChestButton>());
    }

    BuildFooter(safe, *room);
}

} // namespace pz::content
