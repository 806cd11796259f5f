#include "engine/services/AnalyticsService.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

namespace pz {
namespace {
int g_Count = 0;
// Set while writes to the local file fail: a full disk warns once, not once per event.
bool g_WriteFailing = false;

// Appends one line; false (with errno set) when any part of it did not reach the file.
bool Append(const std::string& path, const std::string& line) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f)
        return false;
    // The buffered write can seem to succeed; only the flush on close meets a full disk.
    const bool written = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    const bool flushed = std::fflush(f) == 0;
    const int savedErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed)
        errno = savedErrno;
    return written && flushed && closed;
}

void Record(nlohmann::ordered_json fields) {
    ++g_Count;
    EventLog::Write("analytics", fields);
    // Append-only log: a partial last line after a crash is skipped by readers.
    const std::string path = FileUtil::Join(Application::PersistentDataPath(), AnalyticsService::FileName);
    errno = 0;
    if (Append(path, fields.dump() + "\n")) {
        g_WriteFailing = false;
        return;
    }
    if (g_WriteFailing)
        return;
    g_WriteFailing = true;
    const std::string why = errno != 0 ? std::strerror(errno) : "write failed";
    Log::Warning("Analytics: cannot write " + path + " (" + why +
                 "); events are not kept there until a write succeeds again");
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
