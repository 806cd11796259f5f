#include "engine/services/AnalyticsService.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

namespace pz {
namespace {
int g_Count = 0;

void Record(nlohmann::ordered_json fields) {
    ++g_Count;
    EventLog::Write("analytics", fields);
    // Append-only log: a partial last line after a crash is skipped by readers.
    const std::string path = FileUtil::Join(Application::PersistentDataPath(), AnalyticsService::FileName);
    if (std::FILE* f = std::fopen(path.c_str(), "a")) {
        const std::string line = fields.dump() + "\n";
        std::fputs(line.c_str(), f);
        std::fclose(f);
    }
}
} // namespace

void AnalyticsService::DesignEvent(const std::string& name) {
    Record({{"kind", "design"}, {"event", name}});
}

void AnalyticsService::DesignEvent(const std::string& name, float value) {
    Record({{"kind", "design"}, {"event", name}, {"value", value}});
}

void AnalyticsService::ProgressionEvent(const std::string& kind, const std::string& level, int score) {
    nlohmann::ordered_json fields = {{"kind", "progression"}, {"status", kind}, {"level", level}};
    if (kind != "start")
        fields["score"] = score;
    Record(std::move(fields));
}

void AnalyticsService::EarnMoney(const std::string& level, int earned, int total) {
    Record({{"kind", "earn"}, {"level", level}, {"earned", earned}, {"total", total}});
}

int AnalyticsService::EventCount() {
    return g_Count;
}

} // namespace pz
