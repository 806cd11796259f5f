/*
 * Holds one process-wide initialised flag and activation count; Init sets the flag, and
 * ActivateApp counts and logs only while it is set.
 */
#include "engine/services/SocialService.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"

namespace pz {
namespace {
bool g_Initialized = false;
int g_Activations = 0;
} // namespace

bool SocialService::IsInitialized() {
    return g_Initialized;
}

void SocialService::Init(std::function<void()> done) {
    // Set before done runs, so the callback can already call ActivateApp.
    g_Initialized = true;
    EventLog::Write("services", {{"service", "social"}, {"request", "init"}});
    if (done)
        done();
}

void SocialService::ActivateApp() {
    if (!g_Initialized) {
        Log::Warning("Social service: ActivateApp before the service was initialised; ignored.");
        return;
    }
    ++g_Activations;
    EventLog::Write("services", {{"service", "social"}, {"request", "activate_app"}});
}

int SocialService::Activations() {
    return g_Activations;
}

// After this, activations are ignored until Init runs again.
void SocialService::Reset() {
    g_Initialized = false;
    g_Activations = 0;
}

} // namespace pz
