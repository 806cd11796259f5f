/*
 * Counts the payout's trick lines into the result screen's reward, one label at a time. The List
 * routine waits for the intro, calls Begin to take the payout and show the buttons, then steps
 * through the lines. Finish can cut in from a tap or from ResultScreen; both paths end in
 * Complete, and the routine checks m_Done after each wait so that it stops once Finish has run.
 */
#include "game/screens/ResultScreenFeedbackList.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/hud/FeedbackLabel.h"
#include "game/meta/HapticFeedbackManager.h"
#include "game/player/PlaySession.h"
#include "game/screens/ResultScreen.h"

namespace pz {

void ResultScreenFeedbackList::OnFirstStart() {
    if (!m_Screen)
        m_Screen = ResultScreen::Instance();
    StartRoutine(List(this));
}

// A tap counts only between Begin and Complete, so tapping during the intro does not skip the
// count.
void ResultScreenFeedbackList::Update() {
    if (m_Begun && !m_Done && Input::GetPointerDown())
        Finish();
}

// Both List and Finish call this, so the guard keeps the payout and m_Next from being reset
// halfway through.
void ResultScreenFeedbackList::Begin() {
    if (m_Begun)
        return;
    m_Begun = true;
    // The attempt has ended: no trick is recorded any more, so the payout is final.
    m_Payout = PlaySession::Current().Payout();
    m_Next = 0;
    if (ResultScreen* screen = m_Screen.Get()) {
        screen->ShowReward(true);
        screen->ShowContinueButton();
    }
}

void ResultScreenFeedbackList::Finish() {
    if (m_Done)
        return;
    // Finish may come before the intro ends, when no payout has been taken yet.
    Begin();
    ResultScreen* screen = m_Screen.Get();
    // With lines left the reward jumps to the total. After the last line it already stands at that
    // line's sum and is left alone.
    if (screen && m_Next < m_Payout.lines.size())
        screen->SetReward(m_Payout.total);
    m_Next = m_Payout.lines.size();
    if (FeedbackLabel* label = m_FeedbackLabel.Get())
        label->GetGameObject().SetActive(false);
    Complete();
}

void ResultScreenFeedbackList::Complete() {
    m_Done = true;
    ResultScreen* screen = m_Screen.Get();
    if (Text* coins = m_CoinLabel.Get(); coins && screen)
        coins->SetText(std::to_string(screen->GetReward()));
}

Routine ResultScreenFeedbackList::List(Ref<ResultScreenFeedbackList> self) {
    const Ref<ResultScreen> screen = self->m_Screen;
    if (!screen)
        co_return;
    if (FeedbackLabel* label = self->m_FeedbackLabel.Get())
        label->GetGameObject().SetActive(false);
    co_await WaitForSeconds(0.1f);
    // The condition also gives way when either object is gone or Finish has run, so the routine
    // does not wait on an intro that no longer matters.
    co_await WaitUntil(
        [screen, self] { return !screen || !self || self->m_Done || screen->AnimationComplete(); });
    if (!self || !screen || self->m_Done)
        co_return;

    self->Begin();
    while (self->m_Next < self->m_Payout.lines.size()) {
        // Advanced before the wait, so m_Next counts the line on show as done: stopping at the
        // second of three lines leaves m_Next at 2, and Finish still sees one line to add.
        const size_t line = self->m_Next++;
        const ScoreModel::Award entry = self->m_Payout.lines[line];
        screen->SetReward(self->m_Payout.afterLine[line]);
        FeedbackLabel* label = self->m_FeedbackLabel.Get();
        if (label) {
            label->Set(entry.caption, entry.coins);
            label->GetGameObject().SetActive(true);
            if (Transform* parent = label->GetTransform().Parent())
                parent->GetGameObject().SetActive(true);
        }
        if (Text* coins = self->m_CoinLabel.Get())
            coins->SetText(std::to_string(screen->GetReward()));
        HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::LightImpact);
        self->m_FeedbackSFX.Play();
        ++self->m_LinesShown;
        // A label without an animation to switch it off would hold the list for ever.
        if (label)
            co_await WaitUntil([ref = Ref<FeedbackLabel>(label), self] {
                return !ref || !self || self->m_Done || !ref->GetGameObject().ActiveSelf();
            });
        // Without this check a tap during the wait would be undone: the next line would set the
        // reward back from the total to a partial sum.
        if (!self || !screen || self->m_Done)
            co_return;
    }
    self->Complete();
}

} // namespace pz
