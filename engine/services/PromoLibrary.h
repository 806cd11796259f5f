#pragma once

#include <functional>
#include <optional>
#include <string>

namespace pz {

// The desktop side of the publisher's native cross-promotion and consent library. On a phone the
// library draws its own windows and calls back on its own threads; here the windows are drawn by
// whoever registers as the Presenter, and every answer is still delivered on the library's worker
// thread, as the real one does, so the game's marshalling is exercised. Requests are made on the
// main thread; callbacks run on the worker thread, in request order (in the browser, which has no
// threads, on the main thread as the worker's jobs, never inside the request: see WorkerThread).
// Every request is written to the event log (type "promo").
//
// Consent is kept in the preference store under StatusKey (0 accepted, 1 refused; absent until
// the player answered, which the library reports as first launch).
class PromoLibrary {
public:
    static constexpr const char* StatusKey = "QuorvaneGdprStatus";
    enum Status { Accepted = 0, Refused = 1, FirstLaunch = 2 };
    // Promotion results the library reports (3 and 4 carry a consent answer given in its flow).
    enum PromotionResult {
        Loaded = 0,
        LoadedWithVideo = 1,
        FailedUndefined = 2,
        ConsentAccepted = 3,
        ConsentRefused = 4,
        AlreadyInProgress = 5
    };

    using Simple = std::function<void()>;
    using IntResult = std::function<void(int)>;
    using BoolResult = std::function<void(bool)>;
    using Error = std::function<void(const std::string&)>;

    struct Options {
        bool consentCountry = true; // the player is where a consent form is required
        int gdprAge = 16;
        // Answers the consent window without a person (the command line's --consent).
        std::optional<bool> scriptedConsent;
        // In a run without a person, the real seconds a drawn promotion stays up before it
        // closes itself, as if watched to its end; 0 closes it the moment it opens.
        double scriptedPromotionSeconds = 0.0;
    };
    struct Square {
        float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
        bool normalized = false;
    };

    // What the library would draw itself on a phone. Called on the main thread.
    class Presenter {
    public:
        virtual ~Presenter() = default;
        virtual void ShowConsentWindow() = 0; // answer with AnswerConsent
        virtual void ShowPromotion() = 0;     // answer with ClosePromotion
        virtual void ShowSquare(const Square& square) = 0;
        virtual void RemoveSquare() = 0;
    };

    // Main thread, before LoadInitialData.
    static void Configure(const Options& options);
    static const Options& GetOptions();
    // The presenter, or null (windows then stay unanswered unless scripted).
    static void SetPresenter(Presenter* presenter);

    // Starts the library: on a first launch in a consent country the consent window opens first
    // and `done` follows the answer.
    static void LoadInitialData(Simple done);
    // The full-screen promotion: `result` reports its load (after a consent answer when one was
    // needed), `closed` its end.
    static void ShowPromotion(IntResult result, Simple closed);
    static void OpenGdprWindow(BoolResult accepted);
    static int IsGdprOptin();
    static bool IsPolicyWindowEnabled();
    static void FetchSquare(Simple ready);
    static void ShowSquare(const Square& square);
    static void RemoveSquare();
    static int ReturnGDPRAge();
    static void SetErrorCallback(Error callback);

    // The presenter's answers (main thread). An answer with no window open is logged and ignored.
    static void AnswerConsent(bool accepted);
    static void ClosePromotion();
    static bool ConsentWindowOpen();
    static bool PromotionOpen();

    // Blocks until every callback queued so far has run on the worker thread (in the browser:
    // runs them), so a frame that follows a request always sees its answer.
    static void WaitIdle();
    // True on the library's worker thread.
    static bool OnWorkerThread();
    // Stops the worker and forgets all state (the next call starts afresh).
    static void Reset();
};

} // namespace pz
