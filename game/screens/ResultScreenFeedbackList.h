#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/meta/AudioInstance.h"
#include "game/player/ScoreModel.h"

namespace pz {

class FeedbackLabel;
class ResultScreen;
class Text;

// The result screen's list of the level's tricks: once the intro has played, the continue
// buttons show and each line of the session's payout (cheapest first) shows on the one reused
// label, the reward standing at what the payout gives after that line; the label's own
// animation switches it off before the next line. A tap anywhere, or a continue button, finishes
// the count at once at the payout's total, so the reward is the same as after the full count.
// The payout is the model's (PlaySession::Payout), taken once the attempt has ended; the list
// only shows it. Starts after ResultScreen has set its base reward.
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
    // Shows the payout's total and ends the count; nothing once done.
    void Finish();

protected:
    void OnFirstStart() override;
    void Update() override; // a tap during the count finishes it

private:
    static Routine List(Ref<ResultScreenFeedbackList> self);
    // Takes the level's lines and shows the buttons.
    void Begin();
    void Complete();

    ScoreModel::Payout m_Payout;
    size_t m_Next = 0; // the first line not yet counted
    bool m_Begun = false;
    bool m_Done = false;
    int m_LinesShown = 0;
};

} // namespace pz
