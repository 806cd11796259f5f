/*
 * Checks the feed of trick lines: how lines queue, scroll, fade, merge and get cleared. Feed::Add
 * puts a line in Incoming on an idle widget; it moves to FeedEntries once there is room at the
 * bottom, stays until its expiry, then fades out and gives its widget back. Time is real time
 * advanced in whole frames, so the tests read the expiry stored in an entry and run the engine to
 * points around it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Gameflow.h"
#include "tests/game/hud/HudFixture.h"

using namespace pz;

namespace {

class FeedTest : public test::HudFixture {
protected:
    double Now() const { return m_Engine->Time().RealTime; }
    // Runs frames until real time reaches t.
    void RunUntil(double t) {
        while (Now() < t - 1e-9)
            Step();
    }
    static float Y(const Feed::Entry& e) { return e.widget->GetRectTransform()->AnchoredPosition().y; }
    // Each read also checks that the CanvasGroup on the widget agrees with the alpha the widget
    // reports.
    static float Alpha(const Feed::Entry& e) {
        EXPECT_EQ(e.widget->GetComponent<CanvasGroup>()->Alpha(), e.widget->Alpha());
        return e.widget->Alpha();
    }
};

} // namespace

TEST_F(FeedTest, LinesEnterOneAtATimeOnceTheNewestHasScrolledUpBySpacing) {
    Feed::Add("First", 1);
    Feed::Add("Second", 2);
    ASSERT_EQ(m_Feed->Incoming().size(), 2u);
    EXPECT_EQ(Alpha(m_Feed->Incoming()[0]), 0.0f);

    Step();
    ASSERT_EQ(m_Feed->FeedEntries().size(), 1u);
    // The moment of entry is not stored, so it is derived from the end of the fade-in.
    const double entered = m_Feed->FeedEntries()[0].fadeInExpiry - m_Feed->FadeInTime;
    EXPECT_DOUBLE_EQ(m_Feed->FeedEntries()[0].expiry, entered + m_Feed->FadeInTime + m_Feed->FeedDuration);

    // No scrolling while the newest line fades in; then 65 units at 100 per second.
    RunUntil(entered + m_Feed->FadeInTime - 0.02);
    EXPECT_EQ(Y(m_Feed->FeedEntries()[0]), 0.0f);
    // At 0.6 seconds the line has moved about 60 of the 65 units; the spacing is reached at 0.65,
    // so by 0.7 the second line is in.
    RunUntil(entered + m_Feed->FadeInTime + 0.6);
    EXPECT_EQ(m_Feed->FeedEntries().size(), 1u) << "still below the spacing";
    RunUntil(entered + m_Feed->FadeInTime + 0.7);
    ASSERT_EQ(m_Feed->FeedEntries().size(), 2u);
    EXPECT_TRUE(m_Feed->Incoming().empty());
    const float settled = Y(m_Feed->FeedEntries()[0]);
    EXPECT_GE(settled, m_Feed->FeedSpacing);
    // One frame moves a line about 1.7 units, hence the small allowance above the exact spacing.
    EXPECT_LT(settled, m_Feed->FeedSpacing + 4.0f);
    EXPECT_EQ(m_Feed->FeedEntries()[1].widget->TrickLabel->GetText(), "Second");
    EXPECT_EQ(m_Feed->FeedEntries()[1].widget->CoinLabel->GetText(), "2");

    Step(30);
    EXPECT_EQ(Y(m_Feed->FeedEntries()[0]), settled) << "nothing waiting, nothing scrolls";
}

TEST_F(FeedTest, ALineFadesInStaysFadesOutAndFreesItsWidget) {
    GameObject* area = m_Feed->m_FeedArea.Get();
    EXPECT_FALSE(area->ActiveSelf());
    Feed::Add("Trick", 5);
    Step(2);
    EXPECT_TRUE(area->ActiveSelf());
    // A copy, because the entry leaves the list later while its times and widget are still needed.
    const Feed::Entry line = m_Feed->FeedEntries().at(0);
    const double fadeIn = m_Feed->FadeInTime, fadeOut = m_Feed->FadeOutTime;

    RunUntil(line.fadeInExpiry - fadeIn / 2);
    EXPECT_NEAR(Alpha(m_Feed->FeedEntries()[0]), 0.5f, 0.05f);
    RunUntil(line.fadeInExpiry + 1.0);
    EXPECT_EQ(Alpha(m_Feed->FeedEntries()[0]), 1.0f);
    RunUntil(line.expiry + fadeOut / 2);
    EXPECT_NEAR(Alpha(m_Feed->FeedEntries()[0]), 0.5f, 0.05f);
    RunUntil(line.expiry + fadeOut + 0.02);
    EXPECT_TRUE(m_Feed->FeedEntries().empty());
    EXPECT_FALSE(line.widget->GetGameObject().ActiveSelf());
    Step();
    EXPECT_FALSE(area->ActiveSelf());

    Feed::Add("Again", 1);
    EXPECT_EQ(m_Feed->Incoming().at(0).widget, line.widget) << "the freed widget is the first idle one";
    EXPECT_EQ(m_Feed->Incoming()[0].widget->GetRectTransform()->AnchoredPosition(), Vector2(0.0f, 0.0f));
}

TEST_F(FeedTest, LinesBeyondTheWidgetsAreDropped) {
    const size_t widgets = m_Feed->m_FeedLines.size();
    ASSERT_GE(widgets, 2u);
    for (size_t i = 0; i < widgets + 3; ++i)
        Feed::Add("Line " + std::to_string(i), 1);
    EXPECT_EQ(m_Feed->Incoming().size(), widgets);
    EXPECT_EQ(FeedCaptions().back(), "Line " + std::to_string(widgets - 1));
}

// A won level's last tricks are still on screen when the next level's table is reset and its
// attempt starts: the next level begins with none of them.
TEST_F(FeedTest, ALevelStartsWithAnEmptyFeed) {
    const struct {
        const char* name;
        Event<>* event;
    } cases[] = {{"the table's reset", &Gameflow::OnActionPhaseReset},
                 {"the level's start", &Gameflow::OnActionPhaseStart}};
    GameObject* area = m_Feed->m_FeedArea.Get();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            Feed::Add("Old trick " + std::to_string(i), 1);
        RunUntil(Now() + 1.5);
        // Both lists must hold something here, or the event would not be shown to clear the lines
        // on screen as well as those waiting.
        ASSERT_GE(m_Feed->FeedEntries().size(), 2u);
        ASSERT_FALSE(m_Feed->Incoming().empty());
        const Ref<FeedbackLabel> shown = m_Feed->FeedEntries()[0].widget;

        c.event->Raise();
        EXPECT_TRUE(FeedCaptions().empty());
        for (const Ref<FeedbackLabel>& widget : m_Feed->m_FeedLines)
            EXPECT_FALSE(widget->GetGameObject().ActiveSelf());
        Step();
        EXPECT_FALSE(area->ActiveSelf());

        // The level's first trick enters at the bottom on the first widget.
        Feed::Add("New trick", 2);
        Step();
        ASSERT_EQ(FeedCaptions(), std::vector<std::string>{"New trick"});
        EXPECT_EQ(m_Feed->FeedEntries()[0].widget, shown);
        EXPECT_EQ(Y(m_Feed->FeedEntries()[0]), 0.0f);
        // Runs through the new line's whole life so that the next case starts with an empty feed
        // and idle widgets.
        RunUntil(Now() + m_Feed->FadeInTime + m_Feed->FeedDuration + m_Feed->FadeOutTime + 0.1);
        ASSERT_TRUE(FeedCaptions().empty());
    }
}

// Every touch of a combo used to take a line of its own ("Jab! 1" after "Jab! 1"), filling the
// feed over the table. Lines of one group merge into the newest line of that group.
TEST_F(FeedTest, LinesOfOneGroupMergeIntoTheNewestLine) {
    // Indexes the lines on screen first and then those waiting: with one shown, index 1 is the
    // first of Incoming.
    const auto coins = [this](size_t i) {
        const std::vector<Feed::Entry>& shown = m_Feed->FeedEntries();
        const Feed::Entry& e = i < shown.size() ? shown[i] : m_Feed->Incoming()[i - shown.size()];
        return e.widget->CoinLabel->GetText();
    };
    // Waiting to enter, then on screen: both merge.
    Feed::Add("Jab!", 1, "Jab");
    Feed::Add("Double Jab!", 2, "Jab");
    EXPECT_EQ(FeedCaptions(), std::vector<std::string>{"Double Jab!"});
    EXPECT_EQ(coins(0), "3");
    // Long enough for the line to enter, yet it must stay within the line's life, because a line
    // that has begun to fade no longer merges.
    RunUntil(Now() + 5.0);
    const double expiry = m_Feed->FeedEntries()[0].expiry;
    Feed::Add("Triple Jab!", 3, "Jab");
    EXPECT_EQ(FeedCaptions(), std::vector<std::string>{"Triple Jab!"});
    // The amounts add up, 1 + 2 + 3, while the caption is replaced by the latest one.
    EXPECT_EQ(coins(0), "6");
    EXPECT_GT(m_Feed->FeedEntries()[0].expiry, expiry) << "a growing combo stays on screen";

    // Another trick between two touches, a line without a group, and a line fading out all
    // break the run.
    Feed::Add("Knock Off!", 5);
    // The newest line is now Knock Off!, so this opens a line of its own although an older Jab
    // line is still showing.
    Feed::Add("Jab!", 1, "Jab");
    Feed::Add("Ceiling Hit!", 10);
    Feed::Add("Ceiling Hit!", 10);
    EXPECT_EQ(FeedCaptions(), (std::vector<std::string>{"Triple Jab!", "Knock Off!", "Jab!"}))
        << "three widgets: the last line is dropped";
    RunUntil(Now() + 3.0);
    ASSERT_TRUE(m_Feed->Incoming().empty());
    // Just past the expiry the line is fading but still listed, the state in which a merge must be
    // refused.
    RunUntil(m_Feed->FeedEntries().back().expiry + 0.1);
    ASSERT_EQ(FeedCaptions(), std::vector<std::string>{"Jab!"});
    Feed::Add("Jab!", 1, "Jab");
    EXPECT_EQ(FeedCaptions(), (std::vector<std::string>{"Jab!", "Jab!"}));
    // The added line is still in Incoming, so the back of FeedEntries is the fading one.
    EXPECT_EQ(m_Feed->FeedEntries().back().widget->CoinLabel->GetText(), "1")
        << "the fading line keeps its figure";
}
