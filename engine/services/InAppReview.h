#pragma once

#include <functional>
#include <string>

namespace pz {

// A local stand-in for the platform's in-app review service. A caller first requests a review
// flow (a token), then launches the flow with it; both complete through a callback carrying an
// error text (empty on success), like the phone's service. On a desktop the rating dialog is the
// game's to draw: while a launched flow waits, Pending() is true and whoever draws the dialog
// calls Answer(). The service remembers the last rating given in this process and writes every
// request to the event log (type "services", service "review"). Main thread only.
class InAppReview {
public:
    // What the player answered to a launched flow.
    enum class Outcome { Rated, Later };
    // error is empty when the step succeeded.
    using RequestDone = std::function<void(const std::string& error)>;
    using LaunchDone = std::function<void(const std::string& error, Outcome outcome, int stars)>;

    // Asks for a review flow; done runs at once. Fails ("flow pending") while a launched flow is
    // still waiting for its answer, so one dialog never hides another.
    static void RequestReviewFlow(RequestDone done);
    // Shows the rating dialog of the requested flow; done runs when the player answers. Fails at
    // once ("no review flow requested") without a requested flow; the token is used up either way.
    static void LaunchReviewFlow(LaunchDone done);
    // A launched flow waits for the player's answer.
    static bool Pending();
    // The player's answer: stars 1 to 5 rate the game (other values are clamped), Later puts the
    // question off. Ignored when no flow is pending.
    static void Answer(Outcome outcome, int stars = 0);
    // The last rating given in this process, 0 when none.
    static int LastRating();
    // Back to the start: no token, no pending flow, no rating (between tests).
    static void Reset();
};

} // namespace pz
