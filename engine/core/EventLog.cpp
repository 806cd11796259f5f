#include "engine/core/EventLog.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WorkerThread.h"

namespace pz {
namespace {
std::FILE* g_File = nullptr;
int g_LogSink = 0;
Subscription g_Loaded, g_Unloaded;
std::mutex g_Mutex;
std::string g_Path;
bool g_WriteFailed = false; // said once; nothing more is written to that file
// Keeps four decimals: 1.23456 is written as 1.2346.
double Round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}
} // namespace

bool EventLog::Open(const std::string& path, std::string* error) {
    Close();
    const auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    // As the save is read: non-blocking, so a FIFO without a reader is refused at once instead of
    // waiting for ever, and then only a regular file is taken (a device such as /dev/full would
    // swallow every line).
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    if (::ftruncate(fd, 0) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        return fail(why);
    }
    std::lock_guard lock(g_Mutex);
    g_File = ::fdopen(fd, "w");
    if (!g_File) {
        ::close(fd);
        return fail(std::strerror(errno));
    }
    g_Path = path;
    g_WriteFailed = false;
    return true;
}

void EventLog::Close() {
    if (g_LogSink)
        Log::RemoveSink(g_LogSink);
    g_LogSink = 0;
    g_Loaded.Reset();
    g_Unloaded.Reset();
    std::lock_guard lock(g_Mutex);
    if (g_File)
        std::fclose(g_File);
    g_File = nullptr;
}

bool EventLog::IsOpen() {
    return g_File != nullptr;
}

void EventLog::Write(std::string_view type, nlohmann::ordered_json fields) {
    std::string failure;
    {
        std::unique_lock lock(g_Mutex);
        if (!g_File || g_WriteFailed)
            return;
        if (!WriteLine(type, std::move(fields))) {
            g_WriteFailed = true;
            failure = "Event log: cannot write '" + g_Path + "' (" + std::strerror(errno) +
                      "); the rest of this run's events are not recorded";
        }
    }
    // Outside the lock: the line itself may be captured into this log.
    if (!failure.empty())
        Log::Error(failure);
}

bool EventLog::WriteLine(std::string_view type, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line;
    const Engine* e = Engine::TryCurrent();
    line["frame"] = e ? e->Time().FrameCount : 0;
    line["time"] = e ? Round4(e->Time().GameTime) : 0.0;
    line["real"] = e ? Round4(e->Time().RealTime) : 0.0;
    line["type"] = type;
    if (fields.is_object())
        for (auto& [k, v] : fields.items())
            line[k] = v;
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    errno = 0;
    const bool written = std::fputs(text.c_str(), g_File) >= 0 && std::fputc('\n', g_File) != EOF;
    return std::fflush(g_File) == 0 && written;
}

void EventLog::CaptureLog() {
    if (g_LogSink)
        return;
    const std::thread::id mainThread = std::this_thread::get_id();
    g_LogSink = Log::AddSink([mainThread](LogLevel level, std::string_view message) {
        // Lines from other threads carry no frame: the main thread's time is not theirs to read.
        // A worker's job is one of them also where the browser runs it on the main thread.
        if (std::this_thread::get_id() != mainThread || WorkerThread::InJob())
            return;
        EventLog::Write("log", {{"level", Log::LevelName(level)}, {"message", std::string(message)}});
    });
}

void EventLog::CaptureScenes() {
    // Assignment ends the previous subscription, so a second call does not record each load twice.
    g_Loaded = SceneManager::SceneLoaded.Subscribe([](Scene s) {
        EventLog::Write("scene", {{"action", "load"}, {"scene", s.Name()}});
    });
    g_Unloaded = SceneManager::SceneUnloaded.Subscribe([](Scene s) {
        EventLog::Write("scene", {{"action", "unload"}, {"scene", s.Name()}});
    });
}

} // namespace pz
