#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/hud/ScoreFeedback.h"
#include "game/meta/AudioInstance.h"

namespace pz {

class FeedbackLabel;
class ResultScreen;
class Text;

// The result screen's list of the level's tricks: once the intro has played, the continue
// buttons show and each awarded feedback (cheapest first) shows on the one reused label and adds
// its coins to the reward; the label's own animation switches it off before the next line. A
// tap anywhere, or a continue button, finishes the count at once: the lines still to come add
// their coins together, so the reward is the same as after the full count. Starts after
// ResultScreen has set its base reward.
class ResultScreenFeedbackList final : public Component {
public:
    // Editor values.
    Ref<FeedbackLabel> m_FeedbackLabel;
    Ref<Text> m_CoinLabel; // the running reward (optional)
    AudioInstance m_FeedbackSFX;
    Ref<ResultScreen> m_Screen; // ResultScreen::Instance() when empty

    // Lines shown so far.
    int LinesShown() const { return m_LinesShown; }
    // Every line's coins are in the reward.
    bool Done() const { return m_Done; }
    // Adds the coins of every line still to come and ends the count; nothing once done.
    void Finish();

protected:
    void OnFirstStart() override;
    void Update() override; // a tap during the count finishes it

private:
    static Routine List(Ref<ResultScreenFeedbackList> self);
    // Takes the level's lines and shows the buttons.
    void Begin();
    void Complete();

    std::vector<ScoreFeedback::Entry> m_Entries;
    size_t m_Next = 0; // the first line whose coins are not yet in the reward
    bool m_Begun = false;
    bool m_Done = false;
    int m_LinesShown = 0;
};

} // namespace pz
