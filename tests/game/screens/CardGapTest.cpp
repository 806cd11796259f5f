#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "tests/game/flow/FlowFixture.h"

using namespace pz;

namespace {

// The cards as a player meets them, over the real content.
class CardGapTest : public test::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        Boot();
    }
    static RectTransform* Element(const char* path) {
        GameObject* go = UI::Find(path, true);
        return go ? RectTransform::Of(&go->GetTransform()) : nullptr;
    }
    // In the canvas's units (the layout is 1920 high), however large the screen.
    static float Units(const RectTransform& card, float pixels) {
        return pixels * card.Size().y / card.GetWorldRect().height;
    }
    // The largest empty band across the card: between two of the rows that show, or between the
    // last one and the card's bottom edge.
    static float LargestGap(const RectTransform& card) {
        struct Span {
            float bottom, top;
        };
        std::vector<Span> spans;
        for (const Transform* child : card.Children())
            if (const GameObject& go = child->GetGameObject(); go.ActiveSelf())
                if (const auto* rect = dynamic_cast<const RectTransform*>(child)) {
                    const Rect r = rect->GetWorldRect();
                    spans.push_back({r.y, r.y + r.height});
                }
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.top > b.top; });
        const Rect whole = card.GetWorldRect();
        float reach = whole.y + whole.height, gap = 0.0f;
        for (const Span& s : spans) {
            gap = std::max(gap, reach - s.top);
            reach = std::min(reach, s.bottom);
        }
        return Units(card, std::max(gap, reach - whole.y));
    }
};

} // namespace

// The pause card kept a hole where the development row stood, hidden from players.
TEST_F(CardGapTest, ThePauseCardHasNoHoleWithoutTheDevelopmentRow) {
    SceneManager::LoadScene("Pause", LoadSceneMode::Additive);
    Step(2);
    UI::UpdateLayout();
    const RectTransform* card = Element("PauseCanvas/SafeArea/Card");
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(UI::Find("LevelSelector", true)->ActiveSelf())
        << "the development row is for the debug tools";
    EXPECT_LT(LargestGap(*card), 100.0f);
}

// The won card kept an empty band where the star row stood on an attempt without a rating.
TEST_F(CardGapTest, TheWonCardClosesUpOverAHiddenStarRow) {
    SceneManager::LoadScene("ResultScreen", LoadSceneMode::Additive);
    Step(2);
    UI::UpdateLayout();
    const RectTransform* card = Element("ResultCanvas/SafeArea/Card");
    const RectTransform* level = Element("Card/LevelLabel");
    const RectTransform* feedback = Element("Card/FeedbackArea");
    ASSERT_TRUE(card && level && feedback);
    ASSERT_FALSE(UI::Find("Card/Stars", true)->ActiveSelf()) << "no rating, no star row";
    const float band =
        level->GetWorldRect().y - (feedback->GetWorldRect().y + feedback->GetWorldRect().height);
    EXPECT_LT(Units(*card, band), 100.0f);
}
