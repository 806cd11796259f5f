#include "content/hud/HudContent.h"

#include <string>

#include "content/hud/HudSprites.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/Feed.h"
#include "game/hud/FeedbackLabel.h"

namespace pz::content {
namespace {

using Event = ScoreFeedback::Event;

// At most three lines at once, so the feed never covers the table; touches share one line.
constexpr int kFeedLines = 3;

Text* AddLabel(const char* name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
               Text::Alignment align) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(go->GetTransform());
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    Text* text = go->AddComponent<Text>();
    text->SetFontSize(46.0f);
    // Cream on the line's dark backing, which is what keeps it readable over any floor.
    text->SetColor({1.0f, 0.95f, 0.85f, 1.0f});
    text->SetAlignment(align);
    text->SetRaycastTarget(false); // the feed never blocks the paw's drag
    return text;
}

} // namespace

std::vector<ScoreFeedback::Entry> CreateScoreFeedbackEntries() {
    // Jab: exact combo counts first, the 0 row catches every other count as "Combo xN".
    // KnockOff: seconds left on the owner's clock, tightest first.
    // Teetering: the prop's signed tilt, negative as it leans towards the edge (+x), so a row
    // takes every lean at least as deep as minus its param: deepest first, the catch-all last.
    // Bands: up to 20 degrees, 20 to 45, beyond 45. FlipShot: weighted degrees, largest first.
    return {
        {Event::Jab, "Jab!", 1, 1, false, false},
        {Event::Jab, "Double Jab!", 2, 2, false, false},
        {Event::Jab, "Triple Jab!", 3, 3, false, false},
        {Event::Jab, "Combo", 0, 5, false, false},
        {Event::KnockOff, "Buzzer Beater!", 2, 50, false, false},
        {Event::KnockOff, "Close Call!", 5, 20, false, false},
        {Event::KnockOff, "Knock Off!", 1e6f, 5, false, false},
        {Event::Teetering, "Living Dangerously!", -45, 25, false, false},
        {Event::Teetering, "On The Edge!", -20, 10, false, false},
        {Event::Teetering, "Teetering", 0, 5, false, false},
        {Event::Overhang, "Overhang!", 0, 10, false, false},
        {Event::OneShot, "One Shot!", 0, 100, true, false},
        {Event::Rebound, "Off The Wall!", 0, 15, false, false},
        {Event::FlipShot, "Triple Flip Shot!", 1080, 75, false, false},
        {Event::FlipShot, "Double Flip Shot!", 720, 40, false, false},
        {Event::FlipShot, "Flip Shot!", 360, 20, false, false},
        {Event::Ceiling, "Ceiling Hit!", 0, 10, false, false},
        {Event::Boomerang, "Boomerang!", 0, 25, true, false},
        {Event::Net, "Nothing But Net!", 0, 50, false, false},
        {Event::TableclothFracture, "Smash!", 0, 10, false, false},
    };
}

void BuildTrickFeed(GameObject& root) {
    root.AddComponent<ScoreFeedback>()->m_Entries = CreateScoreFeedbackEntries();
    Feed* feed = root.AddComponent<Feed>();

    // Lower middle of the screen, clear of the table and the top counters.
    GameObject* area = GameObject::CreateWith<RectTransform>("FeedArea", &root.GetTransform());
    auto& areaRect = static_cast<RectTransform&>(area->GetTransform());
    areaRect.SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
    areaRect.SetPivot({0.5f, 0.0f});
    areaRect.SetSizeDelta({640.0f, 360.0f});
    area->SetActive(false);
    feed->m_FeedArea = area;

    for (int i = 0; i < kFeedLines; ++i) {
        GameObject* line =
            GameObject::CreateWith<RectTransform>("FeedLine_" + std::to_string(i), &area->GetTransform());
        auto& rect = static_cast<RectTransform&>(line->GetTransform());
        // Anchored at the area's bottom edge: (0, 0) is where a line enters.
        rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect.SetPivot({0.5f, 0.0f});
        rect.SetSizeDelta({600.0f, 60.0f});
        line->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
        // A dark pill behind the line, first so it draws under the labels and fades with them.
        GameObject* backing = GameObject::CreateWith<RectTransform>("Backing", &rect);
        auto& backingRect = static_cast<RectTransform&>(backing->GetTransform());
        backingRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        backingRect.SetSizeDelta({28.0f, 4.0f});
        backingRect.SetAnchoredPosition({0.0f, 0.0f});
        Image* pill = backing->AddComponent<Image>();
        pill->SetColor({0.2f, 0.12f, 0.08f, 0.78f});
        pill->SetCornerRadius(32.0f);
        pill->SetRaycastTarget(false);
        auto* label = line->AddComponent<FeedbackLabel>();
        label->TrickLabel = AddLabel("Trick", rect, {0.0f, 0.0f}, {0.75f, 1.0f}, Text::Alignment::Left);
        label->CoinLabel = AddLabel("Coins", rect, {0.75f, 0.0f}, {1.0f, 1.0f}, Text::Alignment::Right);
        line->SetActive(false);
        feed->m_FeedLines.emplace_back(label);
    }
}

void RegisterHudContent() {
    // Registering again would replace the template and strand pointers to the old one.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterHudSprites();
    Resources::RegisterTemplate("TrickFeed", [](GameObject& root) { BuildTrickFeed(root); });
}

} // namespace pz::content
