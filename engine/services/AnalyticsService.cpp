#include "engine/services/AnalyticsService.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/services/PromoLibrary.h"

namespace pz {
namespace {
int g_Count = 0;
// Set while writes to the local file fail: a full disk warns once, not once per event.
bool g_WriteFailing = false;

// The file whose unfinished last line, if any, was dropped in this process.
std::string g_CheckedPath;

// A line a crash or a full disk cut short would have the next line appended onto it: the file
// is cut back to its last newline, once per process.
void DropUnfinishedLine(int fd, const std::string& path, off_t size) {
    off_t end = size;
    char buffer[4096];
    while (end > 0) {
        const off_t from = std::max<off_t>(0, end - static_cast<off_t>(sizeof buffer));
        const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(end - from), from);
        if (n <= 0)
            return;
        for (ssize_t i = n; i > 0; --i)
            if (buffer[i - 1] == '\n') {
                const off_t keep = from + i;
                if (keep != size && ::ftruncate(fd, keep) == 0)
                    Log::Info("Analytics: dropped an unfinished last line of " + path);
                return;
            }
        end = from;
    }
    if (size > 0 && ::ftruncate(fd, 0) == 0)
        Log::Info("Analytics: dropped an unfinished last line of " + path);
}

// Appends one whole line; false (with errno set) when it did not all reach the file, in which
// case what did is cut off again, so the file holds whole lines only.
bool Append(const std::string& path, const std::string& line) {
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    off_t size = regular ? info.st_size : 0;
    if (regular && g_CheckedPath != path) {
        g_CheckedPath = path;
        DropUnfinishedLine(fd, path, size);
        size = ::lseek(fd, 0, SEEK_END);
    }
    size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    const int savedErrno = errno;
    if (written < line.size() && regular && written > 0)
        (void)::ftruncate(fd, size); // a cut that fails leaves the part for the next run to drop
    ::close(fd);
    errno = savedErrno;
    return written == line.size();
}

void Record(nlohmann::ordered_json fields) {
    ++g_Count;
    EventLog::Write("analytics", fields);
    // A refusal covers the device's own record too; the answer is read where it is kept, so a
    // refusal of an earlier run holds from this run's first event.
    if (PromoLibrary::IsGdprOptin() == PromoLibrary::Refused)
        return;
    // Append-only log of whole lines: a part cut short is dropped at once or at the next run.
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

void AnalyticsService::RemoveLocalRecord() {
    const std::string dir = Application::PersistentDataPath();
    if (dir.empty())
        return;
    const std::string path = FileUtil::Join(dir, FileName);
    std::error_code ec;
    if (!std::filesystem::remove(path, ec) && ec)
        Log::Warning("Analytics: cannot remove " + path + " (" + ec.message() + ")");
    g_CheckedPath.clear();
}

int AnalyticsService::EventCount() {
    return g_Count;
}

} // namespace pz
