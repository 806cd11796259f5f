/*
 * Passes a store-review request to the registered handler; without one the request ends in a
 * warning and `done` is not called.
 */
#include "game/player/StoreReviewRequest.h"

#include "engine/core/Log.h"

namespace pz {

StoreReviewRequest::Handler StoreReviewRequest::s_Handler;

void StoreReviewRequest::Request(Callback done) {
    if (!s_Handler) {
        Log::Warning("Store Review: no store-review service; the request is dropped.");
        return;
    }
    s_Handler(std::move(done));
}

void StoreReviewRequest::SetHandler(Handler handler) {
    s_Handler = std::move(handler);
}

} // namespace pz
