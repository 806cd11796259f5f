#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/meta/AudioInstance.h"

namespace pz {

class FeedbackLabel;
class ResultScreen;
class Text;

// The result screen's list of the level's tricks: once the intro has played, each awarded
// feedback (cheapest first) shows on the one reused label and adds its coins to the reward;
// the label's own animation switches it off before the next line. After the last line the
// reward and the continue buttons show. Starts after ResultScreen has set its base reward.
class ResultScreenFeedbackList final : public Component {
public:
    // Editor values.
    Ref<FeedbackLabel> m_FeedbackLabel;
    Ref<Text> m_CoinLabel; // the running reward
    AudioInstance m_FeedbackSFX;
    Ref<ResultScreen> m_Screen; // ResultScreen::Instance() when empty

    // Lines shown so far.
    int LinesShown() const { return m_LinesShown; }

protected:
    void OnFirstStart() override;

private:
    static Routine List(Ref<ResultScreenFeedbackList> self);

    int m_LinesShown = 0;
};

} // namespace pz
