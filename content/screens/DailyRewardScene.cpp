/*
 * Builds the daily reward screen and registers the sprites, database and coin template it names.
 * The screen is a panel holding eight day cards, with a coin counter above and a button to leave.
 * Each card is one DailyRewardPanel with five overlaid groups, one per state, whose labels and
 * icons are handed to the panel for it to fill. A single CoinRoller is shared by all the cards, so
 * it is built before them. Sprites and the flying coin are found by name, so registration has to
 * come before their use.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/customization/CatalogueItem.h"
#include "content/screens/ScreenContent.h"
#include "content/screens/UIKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/flow/FlowChange.h"
#include "game/flow/GameInstance.h"
#include "game/meta/DailyRewardDatabase.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerCoins.h"
#include "game/screens/DailyRewardPanel.h"
#include "game/widgets/AnimationCurve.h"
#include "game/widgets/CoinRoller.h"

namespace pz::content {
namespace {

using namespace screens;
using State = DailyRewardPanel::State;

constexpr Color kCollected{0.80f, 0.74f, 0.66f};
constexpr Color kFuture{1.00f, 0.90f, 0.74f};
constexpr Color kFrame{0.86f, 0.60f, 0.36f};

// A wrapped present: the box, its lid and a ribbon crossing both, with a bow on top.
SpriteLibrary::Sample Gift(Vector2 p) {
    // p runs from 0 to 1 with y pointing up. The box stops just short of 0.56 and the lid starts
    // exactly there, so no empty line shows between them.
    const bool box = p.x > 0.14f && p.x < 0.86f && p.y > 0.06f && p.y < 0.56f;
    const bool lid = p.x > 0.08f && p.x < 0.92f && p.y >= 0.56f && p.y < 0.70f;
    // The ribbon lies wholly inside the box and lid, so it changes only the shade, not the
    // outline.
    const bool ribbon = std::fabs(p.x - 0.5f) < 0.07f && p.y > 0.06f && p.y < 0.70f;
    // Two ellipses centred at x 0.36 and 0.64 make the bow's loops. With a half-width of 0.16 they
    // overlap between 0.48 and 0.52, and their lowest point, 0.80 - 0.11 = 0.69, dips just under
    // the lid's top at 0.70, so the bow never floats free.
    const float lx = std::fabs(p.x - 0.36f) / 0.16f, rx = std::fabs(p.x - 0.64f) / 0.16f;
    const float by = (p.y - 0.80f) / 0.11f;
    const bool bow = (lx * lx + by * by < 1.0f) || (rx * rx + by * by < 1.0f);
    SpriteLibrary::Sample s{box || lid || bow, 1.0f};
    // The ribbon is tested before the lid so that its darker shade wins where the two cross.
    if (ribbon || bow)
        s.light = 0.72f;
    else if (lid)
        s.light = 0.88f;
    return s;
}

// A tick: two strokes meeting low on the left.
SpriteLibrary::Sample Check(Vector2 p) {
    const auto stroke = [p](Vector2 a, Vector2 b, float width) {
        const Vector2 ab = b - a;
        // Finds the nearest point on the segment: t is how far along it p projects, clamped so the
        // ends come out round. The two ends must differ, or the division is by zero. Width is
        // measured from the centre line, so 0.09 draws a stroke 0.18 thick.
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t)) < width;
    };
    return {stroke({0.18f, 0.52f}, {0.42f, 0.26f}, 0.09f) || stroke({0.42f, 0.26f}, {0.84f, 0.76f}, 0.09f),
            1.0f};
}

struct CardParts {
    DailyRewardPanel* panel;
    Transform* root;
};

// One state of a card: its own group and look. Coin states show the amount under a coin, item
// states the item's icon on a present; ready states carry the collect button, normal states the
// countdown line (empty but on the next card), the collected state a tick.
void BuildState(DailyRewardPanel& panel, Transform& card, State state, Vector2 size, bool wide) {
    // Indexed by the state's numeric value, as m_States is below, so the order here has to follow
    // the State enum.
    static const char* const kNames[] = {"Collected", "ReadyCoins", "ReadyItem", "Coins", "Item"};
    const bool ready = state == State::ReadyCoins || state == State::ReadyCustomization;
    const bool item = state == State::ReadyCustomization || state == State::NormalCustomization;
    const bool collected = state == State::Empty;

    GameObject* root = MakeElement(kNames[static_cast<int>(state)], card, {{0.5f, 0.5f}, {0.0f, 0.0f}, size});
    panel.m_States[static_cast<size_t>(state)] = root->AddComponent<CanvasGroup>();
    Transform& t = root->GetTransform();

    const Color face = ready ? palette::Honey : collected ? kCollected : kFuture;
    // A ready card glows with a tangerine rim; the rest sit in a soft frame.
    MakeImage("Rim", t, {{0.5f, 0.5f}, {0.0f, 0.0f}, size}, ready ? palette::Tangerine : kFrame, "", 40.0f);
    // 14 smaller each way, which leaves 7 units of rim showing on every side.
    MakeImage("Face", t, {{0.5f, 0.5f}, {0.0f, 0.0f}, size - Vector2(14.0f, 14.0f)}, face, "", 34.0f);
    const Color ink = collected ? Color{0.45f, 0.36f, 0.28f} : palette::Cocoa;
    panel.m_DayLabels.emplace_back(
        MakeText("DayLabel", t, {{0.5f, 1.0f}, {0.0f, -36.0f}, {size.x - 20.0f, 56.0f}}, "", 44.0f, ink));

    // The reward: on a wide card it sits to the left of its amount, on a square card above it.
    // On a wide card the reward, its amount and the button or countdown sit side by side.
    const float iconSize = wide ? std::min(130.0f, size.y - 40.0f) : 120.0f;
    // On day 0, 900 by 150, the icon is min(130, 110) = 110 wide and sits at x -288, with the
    // amount at -54 and the button or countdown at 270. Day 7 is taller, so its icon reaches the
    // full 130.
    const Vector2 iconAt = wide ? Vector2(-size.x * 0.32f, -12.0f) : Vector2(0.0f, 26.0f);
    const Vector2 amountAt = wide ? Vector2(-size.x * 0.06f, -12.0f) : Vector2(0.0f, -58.0f);
    const Place bottom = wide ? Place{{0.5f, 0.5f}, {size.x * 0.3f, -12.0f}, {260.0f, 80.0f}}
                              : Place{{0.5f, 0.0f}, {0.0f, 44.0f}, {220.0f, 72.0f}};
    if (item) {
        MakeImage("Gift", t, {{0.5f, 0.5f}, iconAt, {iconSize, iconSize}}, palette::Coral, "gift");
        // Half the present's size and 10 lower, so the icon covers the box and lid but stays clear
        // of the bow.
        Image* icon = MakeImage(
            "ItemIcon", t, {{0.5f, 0.5f}, iconAt + Vector2(0.0f, -10.0f), {iconSize * 0.5f, iconSize * 0.5f}},
            palette::Cream, "gift");
        // Only the two item states add an entry here, and the three others add one to
        // m_RewardLabels, so neither list can be indexed by state.
        panel.m_RewardSprites.emplace_back(icon);
        MakeText("ItemLabel", t, {{0.5f, 0.5f}, amountAt, {wide ? 420.0f : size.x - 20.0f, 60.0f}},
                 "NEW DANCE!", wide ? 56.0f : 38.0f, palette::Coral);
    } else {
        // The collected state also takes this branch, so it is built with a dulled coin and an
        // amount whatever the day's reward was.
        MakeImage("Coin", t, {{0.5f, 0.5f}, iconAt, {iconSize, iconSize}},
                  collected ? Color{0.80f, 0.72f, 0.58f} : palette::Honey, "coin");
        panel.m_RewardLabels.emplace_back(
            MakeText("RewardLabel", t, {{0.5f, 0.5f}, amountAt, {wide ? 420.0f : size.x - 20.0f, 70.0f}}, "",
                     wide ? 72.0f : 54.0f, ink));
    }

    if (ready) {
        // The handler keeps a Ref and asks it for the panel at each press, so a press that finds
        // no panel does nothing.
        Ref<DailyRewardPanel> self(&panel);
        MakeButton("CollectButton", t, bottom, palette::Mint, "COLLECT", 40.0f, palette::Cream, [self] {
            if (DailyRewardPanel* p = self.Get())
                p->OnCollectReward();
        });
    } else if (collected) {
        MakeImage("Tick", t,
                  {{0.5f, 0.5f}, iconAt + Vector2(iconSize * 0.3f, -iconSize * 0.3f), {90.0f, 90.0f}},
                  palette::Mint, "check");
        MakeText("CollectedLabel", t, {bottom.anchor, bottom.position, {bottom.size.x, 50.0f}}, "COLLECTED",
                 34.0f, ink);
    } else {
        // Fully transparent: it serves only to place the countdown text.
        Image* pill = MakeImage("CountdownPanel", t, {bottom.anchor, bottom.position, {bottom.size.x, 58.0f}},
                                Color{0, 0, 0, 0}, "", 29.0f);
        Text* label = MakeText("Countdown", pill->GetTransform(),
                               {{0.5f, 0.5f}, {0.0f, 0.0f}, {190.0f, 54.0f}}, "", 40.0f, palette::Coral);
        panel.m_CountdownLabels.emplace_back(label);
    }
}

DailyRewardPanel* BuildCard(Transform& parent, int day, const Place& place, CoinRoller* roller) {
    GameObject* card = MakeElement("Day" + std::to_string(day), parent, place);
    auto* panel = card->AddComponent<DailyRewardPanel>();
    panel->DayIndex = day;
    panel->m_CoinRoller = roller;
    // Wide means more than twice as long as high: 900 by 150 and 900 by 230 qualify, a 282 by 320
    // tile does not.
    const bool wide = place.size.x > 2.0f * place.size.y;
    // All five states are built up front, one over another. The order here decides the order of
    // the label lists, while m_States is filled by value.
    for (State s : {State::Empty, State::ReadyCoins, State::ReadyCustomization, State::NormalCoins,
                    State::NormalCustomization})
        BuildState(*panel, card->GetTransform(), s, place.size, wide);
    return panel;
}

// The coins of a collected card fly from the card to the counter at the top of the screen.
CoinRoller* BuildCoinRoll(Transform& safe, Transform& card) {
    Image* pill = MakeImage("Coins", safe, {{1.0f, 1.0f}, {-40.0f, -40.0f}, {280.0f, 100.0f}, {1.0f, 1.0f}},
                            palette::Cream, "", 50.0f);
    MakeImage("CoinIcon", pill->GetTransform(), {{0.0f, 0.5f}, {54.0f, 0.0f}, {80.0f, 80.0f}}, palette::Honey,
              "coin");
    Text* label = MakeText("CoinLabel", pill->GetTransform(),
                           {{1.0f, 0.5f}, {-28.0f, 0.0f}, {160.0f, 84.0f}, {1.0f, 0.5f}}, "0", 54.0f,
                           palette::Cocoa, Text::Alignment::Right);
    pill->GetGameObject().AddComponent<PlayerCoins>()->CoinLabel = label;

    // The card passed in is the screen's whole panel, not a day's card, so this origin is the
    // panel's centre for every day.
    GameObject* go = MakeElement("CoinRoll", card, {{0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f}});
    auto* roller = go->AddComponent<CoinRoller>();
    roller->Origin = &go->GetTransform();
    roller->Destination = &pill->GetTransform();
    roller->m_MaxCoinsRatio = 100;
    roller->m_CoinSpawnRatio = 0.12f;
    roller->m_FXDuration = 0.6f;
    roller->m_LeadoutDuration = 0.5f;
    // Must match the template name given in RegisterDailyRewardContent.
    roller->SpawnTemplate = "DailyRewardCoin";
    roller->DelayBetweenActivations = 0.03f;
    roller->DestroyOnCompletion = true;
    // Progress along the path goes from 0 to 1 over 0.7. The two offset curves bulge to opposite
    // sides, peak halfway at 0.35 and return to zero at 0.7, so the coins still end on the
    // counter.
    roller->Distance = {AnimationCurve::EaseInOut(0.0f, 0.0f, 0.7f, 1.0f)};
    roller->Offset = {AnimationCurve({{0.0f, 0.0f}, {0.35f, 0.18f}, {0.7f, 0.0f}}),
                      AnimationCurve({{0.0f, 0.0f}, {0.35f, -0.18f}, {0.7f, 0.0f}})};
    return roller;
}

} // namespace

void RegisterDailyRewardContent() {
    SpriteLibrary::Register("gift", Gift);
    SpriteLibrary::Register("check", Check);
    // Until the catalogue draws its own icons, an item shows as a present rather than a blank.
    const auto names = SpriteLibrary::Names();
    // The names were read once, before this loop, so icons registered earlier keep their own
    // drawing. Two items sharing an unregistered icon simply register the same present twice.
    for (const auto& list : {SkinItems(), HatItems(), DanceItems()})
        for (const CatalogueItem& item : list)
            if (std::find(names.begin(), names.end(), item.icon) == names.end())
                SpriteLibrary::Register(item.icon, Gift);
    Resources::RegisterAsset<DailyRewardDatabase>(DailyRewardDatabase::ResourcePath,
                                                  [] { return std::make_unique<DailyRewardDatabase>(); });
    Resources::RegisterTemplate("DailyRewardCoin", [](GameObject& root) {
        MakeImage("Coin", root.GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}}, palette::Honey,
                  "coin");
    });
}

void BuildDailyRewardScene() {
    GameObject* canvas = MakeScreenCanvas("DailyRewardCanvas", 25);
    // The dimmed room takes the pointer, so no drag reaches the table under the menu.
    MakeFill("Backdrop", canvas->GetTransform())->AddComponent<Image>()->SetColor(palette::Backdrop);
    // The backdrop hangs from the canvas and everything else from the safe area, so the dimming is
    // not confined to the safe area.
    Transform& safe = MakeFill("SafeArea", canvas->GetTransform(), true)->GetTransform();

    Image* card = MakeImage("DailyRewardCard", safe, {{0.5f, 0.5f}, {0.0f, -25.0f}, {980.0f, 1480.0f}},
                            palette::Cream, "", 64.0f);
    Transform& c = card->GetTransform();
    Image* ribbon = MakeImage("TitleRibbon", c, {{0.5f, 1.0f}, {0.0f, 10.0f}, {760.0f, 150.0f}},
                              palette::Tangerine, "", 75.0f);
    MakeShadowedText("Title", ribbon->GetTransform(), {{0.5f, 0.5f}, {0.0f, 4.0f}, {720.0f, 130.0f}},
                     "DAILY REWARDS", 84.0f, palette::Cream);
    MakeText("Subtitle", c, {{0.5f, 1.0f}, {0.0f, -130.0f}, {900.0f, 60.0f}},
             "Come back every day for a bigger reward!", 40.0f, palette::Cocoa);

    CoinRoller* roller = BuildCoinRoll(safe, c);

    // Day 0 greets a new player across the top, days 1 to 6 fill two rows, day 7 the bottom.
    const float gridTop = -205.0f;
    // Positions are card centres measured down from the panel's top: this one is at -280 and spans
    // -205 to -355.
    BuildCard(c, 0, {{0.5f, 1.0f}, {0.0f, gridTop - 75.0f}, {900.0f, 150.0f}}, roller);
    const Vector2 tile{282.0f, 320.0f};
    for (int day = 1; day <= 6; ++day) {
        // Day 4 gives column 0, row 1: the start of the second row.
        const int col = (day - 1) % 3, row = (day - 1) / 3;
        // Columns land at -309, 0 and 309. Three tiles and two gaps of 27 add up to 900, the width
        // of the day 0 and day 7 cards.
        const float x = (static_cast<float>(col) - 1.0f) * (tile.x + 27.0f);
        // The rows are centred at -535 and -881, so the first starts 20 below day 0 and the second
        // ends at -1041.
        const float y = gridTop - 170.0f - tile.y * 0.5f - static_cast<float>(row) * (tile.y + 26.0f);
        BuildCard(c, day, {{0.5f, 1.0f}, {x, y}, tile}, roller);
    }
    // Centred at -1182, from -1067 to -1297, which keeps the 26 gap above and leaves room for the
    // close button. Changing the tile height moves this card too, but not the button.
    BuildCard(c, 7,
              {{0.5f, 1.0f}, {0.0f, gridTop - 170.0f - 2.0f * (tile.y + 26.0f) - 115.0f}, {900.0f, 230.0f}},
              roller);

    MakeButton("CloseDailyRewards", c, {{0.5f, 0.0f}, {0.0f, 70.0f}, {360.0f, 100.0f}}, palette::Coral,
               "CLOSE", 54.0f, palette::Cream, [] {
                   // The session is checked at the press, not when the screen is built: an active
                   // one is resumed, otherwise this screen is popped to undo the push that opened
                   // it.
                   FlowChange::Set(PlaySession::Current().Active ? FlowChange::Change::ResumeGame
                                                                 : FlowChange::Change::Pop);
               });
}

} // namespace pz::content
