/*
 * Runs a store review as a coroutine between the player record and the InAppReview service. A
 * request arrives through the StoreReviewRequest handler and starts Review, which asks for a flow,
 * launches it and opens the dialog if the service waits for an answer. The buttons do not touch
 * the coroutine: they answer the service, whose callback fills a shared result that Review is
 * waiting for. Review then resumes the game, hides the dialog and reports to the caller.
 */
#include "game/ads/InGameStoreReview.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/services/InAppReview.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/player/StoreReviewRequest.h"

namespace pz {
namespace {

Ref<InGameStoreReview> s_Instance;
std::function<void()> s_Pause;
std::function<void()> s_Resume;

void Trace(int step, const std::string& text) {
    Log::Info("Store Review [" + std::to_string(step) + "] " + text);
}

} // namespace

InGameStoreReview* InGameStoreReview::Instance() {
    return s_Instance.Get();
}

void InGameStoreReview::BindPause(std::function<void()> pause, std::function<void()> resume) {
    s_Pause = std::move(pause);
    s_Resume = std::move(resume);
}

void InGameStoreReview::OnCreate() {
    if (InGameStoreReview* other = Instance(); other && other != this) {
        Log::Error("InGameStoreReview instance already exists. The one from the scene " +
                   GetGameObject().GetScene().Name() + " shouldn't exist.");
        Destroy(&GetGameObject());
        return;
    }
    s_Instance = Ref<InGameStoreReview>(this);
    KeepAcrossSceneLoads(&GetGameObject());
    // The handler captures no object and looks the instance up at each request, so it cannot hold
    // a stale pointer.
    StoreReviewRequest::SetHandler([](StoreReviewRequest::Callback done) {
        if (InGameStoreReview* review = Instance())
            review->RequestStoreReview(std::move(done));
        else
            Log::Warning("Store Review: the review dialog is gone; the request is dropped.");
    });
    const Ref<InGameStoreReview> self(this);
    // The index is turned into a rating here: button 0 chooses 1 star, button 4 chooses 5.
    for (size_t i = 0; i < m_Stars.size(); ++i)
        if (Button* star = m_Stars[i].Get())
            star->OnClick.Bind(this, [self, stars = static_cast<int>(i) + 1] {
                if (InGameStoreReview* review = self.Get())
                    review->ChooseStars(stars);
            });
    if (Button* rate = m_RateButton.Get())
        rate->OnClick.Bind(this, [self] {
            if (InGameStoreReview* review = self.Get())
                review->Rate();
        });
    if (Button* later = m_LaterButton.Get())
        later->OnClick.Bind(this, [self] {
            if (InGameStoreReview* review = self.Get())
                review->Later();
        });
    ShowDialog(false);
}

void InGameStoreReview::OnDestroy() {
    // A duplicate that destroyed itself in OnCreate never took the slot, so it must not clear the
    // handler of the real instance.
    if (s_Instance.Get() != this)
        return;
    s_Instance.Reset();
    StoreReviewRequest::SetHandler(nullptr);
    // A dialog that goes with its object puts the question off, and gives the game back.
    if (InAppReview::Pending())
        InAppReview::Answer(InAppReview::Outcome::Later);
    SetGamePaused(false);
}

void InGameStoreReview::SetGamePaused(bool paused) {
    // Pause and resume run only on a change, so they stay paired, and a resume without an earlier
    // pause from this dialog does nothing.
    if (paused == m_PausedGame)
        return;
    m_PausedGame = paused;
    const std::function<void()>& change = paused ? s_Pause : s_Resume;
    if (change)
        change();
}

void InGameStoreReview::RequestStoreReview(Callback callback) {
    // The flag covers the whole flow, including the waits before the dialog is visible.
    if (m_Running) {
        Log::Warning("Store Review: a review is already under way; the request is dropped.");
        return;
    }
    m_Running = true;
    StartRoutine(Review(Ref<InGameStoreReview>(this), std::move(callback)));
}

Routine InGameStoreReview::Review(Ref<InGameStoreReview> self, Callback callback) {
    Trace(1, "requesting a review flow.");
    // The service answers at once on a desktop; the wait keeps the phone's order of events (the
    // request completes in a later frame, after the level that asked has started).
    auto requestError = std::make_shared<std::string>();
    // The results live in shared state because the service's callback holds them too and may run
    // inside the request call or in a later frame.
    auto requested = std::make_shared<bool>(false);
    InAppReview::RequestReviewFlow([requestError, requested](const std::string& error) {
        *requestError = error;
        *requested = true;
    });
    co_await WaitUntil([requested] { return *requested; });
    co_await WaitForFrame();
    // The component may have been destroyed during the waits, so it is checked before it is used
    // again.
    if (!self)
        co_return;
    // Neither the dialog nor the pause has begun at this point, so only the running flag needs
    // clearing.
    if (!requestError->empty()) {
        Trace(2, "the review flow could not be requested: " + *requestError + ".");
        self->m_Running = false;
        co_return;
    }
    Trace(3, "launching the review flow.");
    struct Answer {
        bool done = false;
        std::string error;
        InAppReview::Outcome outcome = InAppReview::Outcome::Later;
        int stars = 0;
    };
    auto answer = std::make_shared<Answer>();
    InAppReview::LaunchReviewFlow(
        [answer](const std::string& error, InAppReview::Outcome outcome, int stars) {
            *answer = {true, error, outcome, stars};
        });
    // A launch that was answered at once leaves nothing pending, and then the dialog is not opened
    // and the game is not paused.
    if (InAppReview::Pending()) {
        self->ShowDialog(true);
        self->SetGamePaused(true);
    }
    co_await WaitUntil([answer] { return answer->done; });
    // The state is cleared before the callback runs, so the callback finds the game resumed and
    // may start another request. The outcome is still reported if the component has gone, since it
    // is kept in the shared answer.
    if (InGameStoreReview* review = self.Get()) {
        review->SetGamePaused(false);
        review->ShowDialog(false);
        review->m_Running = false;
    }
    Trace(4, "the review flow has ended.");
    if (!answer->error.empty()) {
        Log::Info("ReviewErrorCode:" + answer->error);
        if (callback)
            callback(false);
        co_return;
    }
    if (answer->outcome == InAppReview::Outcome::Later) {
        // Not rated: the record is left to ask again at a later level.
        Log::Info("Store Review: the player will rate later.");
        co_return;
    }
    Log::Info("Review successfully!: " + std::to_string(answer->stars) + " stars");
    if (callback)
        callback(true);
}

void InGameStoreReview::ChooseStars(int stars) {
    // Ignores the stars when no question is open.
    if (!InAppReview::Pending())
        return;
    m_ChosenStars = std::clamp(stars, 1, 5);
    RefreshStars();
}

void InGameStoreReview::Rate() {
    // Zero means that no star is chosen yet, so there is no rating to send.
    if (m_ChosenStars > 0)
        InAppReview::Answer(InAppReview::Outcome::Rated, m_ChosenStars);
}

void InGameStoreReview::Later() {
    // Only the service is answered here; closing the dialog and resuming the game are left to
    // Review, as they are after Rate.
    InAppReview::Answer(InAppReview::Outcome::Later);
}

bool InGameStoreReview::DialogShown() const {
    const GameObject* dialog = m_Dialog.Get();
    return dialog && dialog->ActiveSelf();
}

void InGameStoreReview::ShowDialog(bool shown) {
    if (GameObject* dialog = m_Dialog.Get())
        dialog->SetActive(shown);
    // Hiding forgets the choice, so the next dialog opens with no star lit and the rate button
    // unusable.
    if (!shown)
        m_ChosenStars = 0;
    RefreshStars();
}

void InGameStoreReview::RefreshStars() {
    // A rating of 3 lights the images at 0, 1 and 2.
    for (size_t i = 0; i < m_StarLook.size(); ++i)
        if (Image* star = m_StarLook[i].Get())
            star->SetColor(static_cast<int>(i) < m_ChosenStars ? m_StarOn : m_StarOff);
    if (Button* rate = m_RateButton.Get())
        rate->SetInteractable(m_ChosenStars > 0);
}

} // namespace pz
