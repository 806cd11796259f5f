/*
 * Gates in-app events behind Initialize and then Start, using flags shared by the whole process,
 * and passes each accepted event to the event log and the shared uplink's queue.
 */
#include "engine/services/AttributionService.h"

#include <nlohmann/json.hpp>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/services/CollectorUplink.h"

namespace pz {
namespace {
bool g_Initialized = false;
bool g_Started = false;
// Only reported in the start record: an empty key blocks neither Start nor SendEvent.
bool g_Keyed = false;
} // namespace

void AttributionService::Initialize(const std::string& developerKey) {
    g_Initialized = true;
    g_Keyed = !developerKey.empty();
}

void AttributionService::Start() {
    if (!g_Initialized) {
        Log::Warning("Attribution: Start before Initialize; nothing is sent");
        return;
    }
    // A repeated Start adds no second "start" record; after Stop it runs in full again.
    if (g_Started)
        return;
    g_Started = true;
    CollectorUplink::Start();
    EventLog::Write("services", {{"service", "attribution"}, {"request", "start"}, {"keyed", g_Keyed}});
}

bool AttributionService::IsStarted() {
    return g_Started;
}

void AttributionService::Stop() {
    if (!g_Started)
        return;
    // Only this flag drops; the uplink is shared with the analytics service and keeps running.
    g_Started = false;
    EventLog::Write("services", {{"service", "attribution"}, {"request", "stop"}});
}

void AttributionService::SendEvent(const std::string& name, const Params& params) {
    if (!g_Started)
        return;
    nlohmann::ordered_json fields = {
        {"service", "attribution"}, {"request", "event"}, {"event", name}, {"params", params}};
    // Logged first, since the move below gives the fields away.
    EventLog::Write("services", fields);
    CollectorUplink::Post(std::move(fields));
}

void AttributionService::ResetForTests() {
    g_Initialized = false;
    g_Started = false;
    g_Keyed = false;
}

} // namespace pz
