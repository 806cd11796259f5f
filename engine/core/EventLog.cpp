/*
 * Writes engine events to one process-wide file, each as a single line of JSON. Write stamps a
 * record with the current engine's frame and times, then flushes it; CaptureLog and CaptureScenes
 * feed it from the log sink and the scene events. Open has to succeed first, because Write drops
 * records while no file is open, and Close detaches both feeds before it closes the file.
 */
#include "engine/core/EventLog.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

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
// Keeps four decimals: 1.23456 is written as 1.2346.
double Round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}
} // namespace

bool EventLog::Open(const std::string& path) {
    // Closing also ends the captures, so they must be started again after each Open.
    Close();
    g_File = std::fopen(path.c_str(), "w");
    return g_File != nullptr;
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
    std::lock_guard lock(g_Mutex);
    if (!g_File)
        return;
    nlohmann::ordered_json line;
    const Engine* e = Engine::TryCurrent();
    line["frame"] = e ? e->Time().FrameCount : 0;
    line["time"] = e ? Round4(e->Time().GameTime) : 0.0;
    line["real"] = e ? Round4(e->Time().RealTime) : 0.0;
    line["type"] = type;
    // A field named like one of the four above replaces its value in place; fields that are not an
    // object are ignored.
    if (fields.is_object())
        for (auto& [k, v] : fields.items())
            line[k] = v;
    // Invalid UTF-8 is replaced, as the default handler would throw and lose the record.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::fputs(text.c_str(), g_File);
    std::fputc('\n', g_File);
    std::fflush(g_File);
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
