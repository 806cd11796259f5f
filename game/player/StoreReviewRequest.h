#pragma once

#include <functional>

namespace pz {

// Where the player record sends its store-review request: the store-review component in play,
// a fake in tests. Main thread only.
class StoreReviewRequest {
public:
    using Callback = std::function<void(bool success)>;
    using Handler = std::function<void(Callback)>;

    // Sends a request; `done` runs when the review flow ends, or never when it could not start.
    // With no handler, logs a warning and drops the request.
    static void Request(Callback done);
    // Replaces the handler (null removes it).
    static void SetHandler(Handler handler);

private:
    static Handler s_Handler;
};

} // namespace pz
