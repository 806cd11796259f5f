/*
 * Walks the score feedback entries in one coroutine, adding each entry's coins to the result
 * screen's reward while a single label is reused for the captions. The label's active state sets
 * the pace: the coroutine switches it on, then waits until it is off. List and screen are held by
 * Ref and tested again after waits, since either can go away meanwhile.
 */
#include "game/screens/ResultScreenFeedbackList.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameInstance.h"
#include "game/hud/FeedbackLabel.h"
#include "game/hud/ScoreFeedback.h"
#include "game/meta/HapticFeedbackManager.h"
#include "game/screens/ResultScreen.h"

namespace pz {

void ResultScreenFeedbackList::OnFirstStart() {
    if (!m_Screen)
        m_Screen = ResultScreen::Instance();
    StartRoutine(List(this));
}

Routine ResultScreenFeedbackList::List(Ref<ResultScreenFeedbackList> self) {
    const Ref<ResultScreen> screen = self->m_Screen;
    if (!screen)
        co_return;
    const int collected = static_cast<int>(GameInstance::Get("CollectedCoins"));
    // A count of zero leaves the reward the screen already has instead of wiping it.
    if (collected > 0)
        screen->SetReward(collected);
    if (FeedbackLabel* label = self->m_FeedbackLabel.Get())
        label->GetGameObject().SetActive(false);
    co_await WaitForSeconds(0.1f);
    co_await WaitUntil([screen] { return !screen || screen->AnimationComplete(); });
    if (!self || !screen)
        co_return;

    const std::vector<ScoreFeedback::Entry> entries = ScoreFeedback::GetAllFeedbacks();
    screen->ShowReward(false);
    for (size_t i = 0; i < entries.size(); ++i) {
        const ScoreFeedback::Entry& entry = entries[i];
        // The total builds up: from 50, entries of 10 and 25 show 60 and then 85.
        screen->SetReward(entry.coins + screen->GetReward());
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
        // The way on opens as the last line appears, not once its label has gone off.
        if (i + 1 == entries.size()) {
            screen->ShowReward(true);
            screen->ShowContinueButton();
        }
        // A label without an animation to switch it off would hold the list for ever.
        if (label)
            co_await WaitUntil(
                [ref = Ref<FeedbackLabel>(label)] { return !ref || !ref->GetGameObject().ActiveSelf(); });
        if (!self || !screen)
            co_return;
    }
    // With no entries the loop body never runs, so the reward hidden above has to be shown again
    // here.
    if (entries.empty()) {
        screen->ShowReward(true);
        screen->ShowContinueButton();
    }
}

} // namespace pz
