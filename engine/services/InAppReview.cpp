/*
 * Moves a review through three steps held in one State: a request sets the token, a launch trades
 * the token for a stored callback, and an answer takes that callback out and runs it. The stored
 * callback is itself the sign that a flow is waiting, so it must never be empty while one is.
 */
#include "engine/services/InAppReview.h"

#include <algorithm>
#include <utility>

#include "engine/core/EventLog.h"

namespace pz {
namespace {

struct State {
    bool token = false;
    InAppReview::LaunchDone pending;
    int lastRating = 0;
};
State g_State;

void Write(const char* request, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) {
    nlohmann::ordered_json line = {{"service", "review"}, {"request", request}};
    for (auto& [key, value] : fields.items())
        line[key] = value;
    EventLog::Write("services", std::move(line));
}

} // namespace

void InAppReview::RequestReviewFlow(RequestDone done) {
    if (g_State.pending) {
        Write("request", {{"result", "flow pending"}});
        if (done)
            done("flow pending");
        return;
    }
    g_State.token = true;
    Write("request", {{"result", "ok"}});
    if (done)
        done("");
}

void InAppReview::LaunchReviewFlow(LaunchDone done) {
    if (!g_State.token || g_State.pending) {
        Write("launch", {{"result", "no review flow requested"}});
        if (done)
            done("no review flow requested", Outcome::Later, 0);
        return;
    }
    g_State.token = false;
    // A caller without a callback gets one that does nothing, since an empty function would make
    // Pending() false and Answer would ignore the player.
    g_State.pending = done ? std::move(done) : [](const std::string&, Outcome, int) {};
    Write("launch", {{"result", "shown"}});
}

bool InAppReview::Pending() {
    return static_cast<bool>(g_State.pending);
}

void InAppReview::Answer(Outcome outcome, int stars) {
    if (!g_State.pending)
        return;
    // Taken out before the call, so the callback may request and launch a new flow at once.
    LaunchDone done = std::exchange(g_State.pending, nullptr);
    // A rating of 9 becomes 5 and a rating of 0 becomes 1. Later reports 0 stars and leaves the
    // last rating as it was.
    stars = outcome == Outcome::Rated ? std::clamp(stars, 1, 5) : 0;
    if (outcome == Outcome::Rated)
        g_State.lastRating = stars;
    Write("answer", {{"answer", outcome == Outcome::Rated ? "rated" : "later"}, {"stars", stars}});
    done("", outcome, stars);
}

int InAppReview::LastRating() {
    return g_State.lastRating;
}

void InAppReview::Reset() {
    g_State = State{};
}

} // namespace pz
