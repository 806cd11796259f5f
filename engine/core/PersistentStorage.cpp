#include "engine/core/PersistentStorage.h"

#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace pz {
namespace {
std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

void PlatformFlush() {
#if defined(__EMSCRIPTEN__)
    // The page's storage layer (web/storage.js) owns the copy and reports its failures.
    EM_ASM({
        if (Module.pzStorage)
            Module.pzStorage.flush();
    });
#endif
}
} // namespace

void PersistentStorage::Flush() {
    if (Handler())
        Handler()();
    else
        PlatformFlush();
}

void PersistentStorage::SetFlushHandler(std::function<void()> handler) {
    Handler() = std::move(handler);
}

} // namespace pz
