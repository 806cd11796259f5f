/*
 * Runs the consent window, the full-screen promotion and the square of a promo library as a small
 * state machine, leaving the drawing to a Presenter. Requests change g_State and log a "promo"
 * event, while results go back through callbacks posted to g_Worker. Consent gates the promotion:
 * ShowPromotion may have to open the consent window first, and AnswerConsent then starts the
 * promotion that waited. With a scripted consent the same path runs without a person, and windows
 * may open and close within one call.
 */
#include "engine/services/PromoLibrary.h"

#include <utility>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/WorkerThread.h"

namespace pz {
namespace {

// Main-thread state.
struct State {
    PromoLibrary::Options options;
    // Not owned and may be null, so it is tested before use.
    PromoLibrary::Presenter* presenter = nullptr;
    PromoLibrary::Error error;
    std::vector<PromoLibrary::BoolResult> consentWaiting; // answered together when the window closes
    bool consentOpen = false;
    bool promotionOpen = false;
    PromoLibrary::Simple promotionClosed;
    // Set by FetchSquare and cleared by RemoveSquare, so a square must be fetched again after it
    // was removed.
    bool squareFetched = false;
    bool promotionWaiting = false;      // a promotion waits for the consent answer
    std::function<void()> afterConsent; // opens it
};
State g_State;
// Delivers every answer, as the phone's library calls back on its own thread (in the browser,
// where there is none, its jobs run on the main thread, still after the request has returned).
WorkerThread g_Worker;

// The request name comes first in the line and the given fields follow in their order.
void Write(std::string_view request, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) {
    nlohmann::ordered_json line = {{"request", request}};
    for (auto& [key, value] : fields.items())
        line[key] = value;
    EventLog::Write("promo", std::move(line));
}

// Callers test for an empty callback before posting. What they post carries its own captured
// values, so the jobs themselves do not read g_State from the worker.
template <typename F> void Deliver(F&& callback) {
    g_Worker.Post(std::forward<F>(callback));
}

void RaiseError(const std::string& message) {
    Log::Warning("Promo library: " + message);
    // The callback is copied into the job, so replacing it later does not affect an error already
    // posted.
    if (PromoLibrary::Error error = g_State.error)
        Deliver([error, message] { error(message); });
}

void OpenConsent(PromoLibrary::BoolResult answer) {
    // Queued before the open check, so a second request joins the window already showing and gets
    // the same answer.
    g_State.consentWaiting.push_back(std::move(answer));
    if (g_State.consentOpen)
        return;
    // Must be set before the scripted answer, because AnswerConsent ignores an answer while no
    // window is open. After a scripted answer it is false again on return, which ShowPromotion
    // relies on.
    g_State.consentOpen = true;
    Write("consent_window", {{"scripted", g_State.options.scriptedConsent.has_value()}});
    if (g_State.options.scriptedConsent) {
        PromoLibrary::AnswerConsent(*g_State.options.scriptedConsent);
        return;
    }
    if (g_State.presenter)
        g_State.presenter->ShowConsentWindow();
    else
        Log::Warning("Promo library: nothing can draw the consent window; it stays unanswered.");
}

void OpenPromotion(PromoLibrary::IntResult result, PromoLibrary::Simple closed) {
    g_State.promotionWaiting = false;
    // With neither a presenter nor a script nobody could ever close the promotion, so it fails at
    // once and still reports both the result and the closing.
    if (!g_State.presenter && !g_State.options.scriptedConsent) {
        Write("promotion", {{"result", "failed"}});
        if (result)
            Deliver([result] { result(PromoLibrary::FailedUndefined); });
        if (closed)
            Deliver(closed);
        return;
    }
    // The open flag and the closing callback are stored before the promotion is shown, since
    // ClosePromotion may run within this call and needs both. Loaded is posted first, ahead of the
    // closing.
    g_State.promotionOpen = true;
    g_State.promotionClosed = std::move(closed);
    Write("promotion", {{"result", "loaded"}});
    if (result)
        Deliver([result] { result(PromoLibrary::Loaded); });
    // A run without a person watches the promotion for its scripted length (its presenter closes
    // it then), or closes it the moment it opens.
    const bool scripted = g_State.options.scriptedConsent.has_value();
    if (!g_State.presenter || (scripted && g_State.options.scriptedPromotionSeconds <= 0.0))
        PromoLibrary::ClosePromotion();
    else
        g_State.presenter->ShowPromotion();
}

// A refusal counts as an answer too, so the player is asked only while no valid choice is stored.
bool NeedsConsent() {
    return g_State.options.consentCountry && PromoLibrary::IsGdprOptin() == PromoLibrary::FirstLaunch;
}

} // namespace

void PromoLibrary::Configure(const Options& options) {
    g_State.options = options;
}

const PromoLibrary::Options& PromoLibrary::GetOptions() {
    return g_State.options;
}

void PromoLibrary::SetPresenter(Presenter* presenter) {
    g_State.presenter = presenter;
}

// Without a consent question done is posted straight away; otherwise it waits for the answer,
// whichever way it goes.
void PromoLibrary::LoadInitialData(Simple done) {
    Write("load_initial_data",
          {{"consentCountry", g_State.options.consentCountry}, {"status", IsGdprOptin()}});
    if (!NeedsConsent()) {
        if (done)
            Deliver(std::move(done));
        return;
    }
    OpenConsent([done = std::move(done)](bool) {
        if (done)
            done();
    });
}

void PromoLibrary::ShowPromotion(IntResult result, Simple closed) {
    // A promotion still waiting for consent also blocks a second one, which would otherwise
    // overwrite afterConsent. The refused call's closed callback is not run.
    if (g_State.promotionOpen || g_State.promotionWaiting) {
        Write("promotion", {{"result", "already_in_progress"}});
        if (result)
            Deliver([result] { result(AlreadyInProgress); });
        return;
    }
    if (!NeedsConsent()) {
        OpenPromotion(std::move(result), std::move(closed));
        return;
    }
    // The consent answer comes first, inside the promotion's own flow; the promotion opens once
    // it is given.
    g_State.promotionWaiting = true;
    // Copies result because the next step moves it: the caller hears the consent outcome first and
    // the promotion's outcome later through the same callback.
    OpenConsent([result](bool accepted) {
        if (result)
            result(accepted ? ConsentAccepted : ConsentRefused);
    });
    g_State.afterConsent = [result = std::move(result), closed = std::move(closed)]() mutable {
        OpenPromotion(std::move(result), std::move(closed));
    };
    // A scripted answer has already passed through AnswerConsent, which found afterConsent still
    // empty, so the promotion is opened here. With a real window the flag is still true and
    // AnswerConsent opens it later.
    if (!g_State.consentOpen) // answered at once (scripted)
        std::exchange(g_State.afterConsent, nullptr)();
}

// Does not look at NeedsConsent, so the player can be asked again and a new answer replaces the
// stored one.
void PromoLibrary::OpenGdprWindow(BoolResult accepted) {
    OpenConsent(std::move(accepted));
}

int PromoLibrary::IsGdprOptin() {
    const int status = Preferences::GetInt(StatusKey, FirstLaunch);
    // Any other stored number is read as FirstLaunch, which makes the question come up again.
    return status == Accepted || status == Refused ? status : FirstLaunch;
}

bool PromoLibrary::IsPolicyWindowEnabled() {
    return g_State.options.consentCountry;
}

void PromoLibrary::FetchSquare(Simple ready) {
    Write("fetch_square");
    g_State.squareFetched = true;
    if (ready)
        Deliver(std::move(ready));
}

void PromoLibrary::ShowSquare(const Square& square) {
    Write("show_square", {{"x", square.x}, {"y", square.y}, {"normalized", square.normalized}});
    if (!g_State.squareFetched) {
        RaiseError("a square was shown before one was fetched");
        return;
    }
    if (g_State.presenter)
        g_State.presenter->ShowSquare(square);
}

void PromoLibrary::RemoveSquare() {
    Write("remove_square");
    g_State.squareFetched = false;
    if (g_State.presenter)
        g_State.presenter->RemoveSquare();
}

int PromoLibrary::ReturnGDPRAge() {
    return g_State.options.gdprAge;
}

void PromoLibrary::SetErrorCallback(Error callback) {
    g_State.error = std::move(callback);
}

void PromoLibrary::AnswerConsent(bool accepted) {
    if (!g_State.consentOpen) {
        Log::Warning("Promo library: a consent answer came with no consent window open; ignored.");
        return;
    }
    g_State.consentOpen = false;
    Preferences::SetInt(StatusKey, accepted ? Accepted : Refused);
    Write("consent", {{"accepted", accepted}});
    // The list is taken out before the answers are posted, so a window opened later starts with no
    // old callbacks.
    std::vector<BoolResult> waiting = std::exchange(g_State.consentWaiting, {});
    for (BoolResult& answer : waiting)
        if (answer)
            Deliver([answer = std::move(answer), accepted] { answer(accepted); });
    // A promotion that waited for the answer opens now (its result follows the consent result).
    if (std::function<void()> open = std::exchange(g_State.afterConsent, nullptr))
        open();
}

void PromoLibrary::ClosePromotion() {
    if (!g_State.promotionOpen) {
        Log::Warning("Promo library: a promotion was closed with none open; ignored.");
        return;
    }
    g_State.promotionOpen = false;
    Write("promotion_closed");
    // Taking the callback out of the state means it is posted at most once for each promotion.
    if (Simple closed = std::exchange(g_State.promotionClosed, nullptr))
        Deliver(std::move(closed));
}

bool PromoLibrary::ConsentWindowOpen() {
    return g_State.consentOpen;
}

bool PromoLibrary::PromotionOpen() {
    return g_State.promotionOpen;
}

void PromoLibrary::WaitIdle() {
    g_Worker.WaitIdle();
}

bool PromoLibrary::OnWorkerThread() {
    return g_Worker.OnWorker();
}

void PromoLibrary::Reset() {
    // The worker is stopped before the state it was serving is replaced with a fresh one.
    g_Worker.Stop();
    g_State = State{};
}

} // namespace pz
