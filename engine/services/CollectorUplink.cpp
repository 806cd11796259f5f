#include "engine/services/CollectorUplink.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/PersistentStorage.h"
#include "engine/services/EventQueue.h"
#include "engine/services/EventUploader.h"

namespace pz {
namespace {
struct Uplink {
    std::string Url;
    std::string Player;
    std::unique_ptr<EventQueue> Queue;
    std::unique_ptr<EventUploader> Uploader; // declared after the queue: stops before it closes
};
Uplink& State() {
    static Uplink uplink;
    return uplink;
}

bool IsPlayerId(const std::string& text) {
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The installation's random id, kept in the data folder: the collector tells one player's runs
// from another's by it (the event ids change prefix with every run). Made at the first start,
// which comes only after the player's consent; empty when it can be neither read nor written.
std::string PlayerId(const std::string& dataDir) {
    const std::string path = FileUtil::Join(dataDir, CollectorUplink::PlayerIdFileName);
    if (FileUtil::Exists(path)) {
        const std::optional<std::string> text = FileUtil::ReadAll(path);
        std::string id = text ? text->substr(0, text->find('\n')) : std::string();
        if (IsPlayerId(id))
            return id;
    }
    std::random_device device;
    const uint64_t value = (uint64_t{device()} << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    std::string error;
    if (!FileUtil::WriteAtomic(path, std::string(text) + "\n", &error)) {
        Log::Warning("Analytics: cannot keep the player id in " + path + ": " + error);
        return {};
    }
    return text;
}
} // namespace

std::string CollectorUplink::ResolveUrl(const std::string& commandLine, const std::string& contentValue) {
    if (!commandLine.empty())
        return commandLine;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv(EnvironmentVariable); env && *env)
        return env;
    return contentValue;
}

void CollectorUplink::SetCollectorUrl(std::string url) {
    State().Url = std::move(url);
}

const std::string& CollectorUplink::CollectorUrl() {
    return State().Url;
}

void CollectorUplink::Start() {
    Uplink& s = State();
    if (s.Queue)
        return;
    // Without a data folder the queue would land in whatever folder the process started in.
    if (Application::PersistentDataPath().empty()) {
        Log::Warning("Analytics: no data folder; events are not queued for the collector");
        return;
    }
    s.Queue =
        std::make_unique<EventQueue>(FileUtil::Join(Application::PersistentDataPath(), EventQueue::FileName));
    s.Player = PlayerId(Application::PersistentDataPath());
    if (s.Url.empty())
        return;
    EventUploader::Settings settings;
    settings.Url = s.Url;
    s.Uploader = std::make_unique<EventUploader>(*s.Queue, settings);
    s.Uploader->Start();
}

bool CollectorUplink::IsStarted() {
    return State().Queue != nullptr;
}

void CollectorUplink::Post(nlohmann::ordered_json event) {
    Uplink& s = State();
    if (!s.Queue)
        return;
    if (!s.Player.empty())
        event["player"] = s.Player;
    if (s.Queue->Append(std::move(event)).empty())
        return;
    if (s.Uploader)
        s.Uploader->Wake();
}

void CollectorUplink::Shutdown() {
    Uplink& s = State();
    s.Uploader.reset();
    s.Queue.reset();
    s.Player.clear();
}

void CollectorUplink::Discard() {
    Uplink& s = State();
    // The worker goes first: it reads the queue until it has stopped.
    s.Uploader.reset();
    const size_t dropped = s.Queue ? s.Queue->Size() : 0;
    const bool wasOpen = s.Queue != nullptr;
    s.Queue.reset();
    s.Player.clear();
    if (Application::PersistentDataPath().empty())
        return;
    // A refusal also forgets the installation's id: a later consent starts a player the collector
    // cannot tie to what was sent before.
    std::error_code idError;
    std::filesystem::remove(FileUtil::Join(Application::PersistentDataPath(), PlayerIdFileName), idError);
    const std::string path = FileUtil::Join(Application::PersistentDataPath(), EventQueue::FileName);
    std::error_code ec;
    const bool onDisk = std::filesystem::exists(path, ec);
    if (!wasOpen && !onDisk)
        return;
    if (onDisk && !std::filesystem::remove(path, ec)) {
        // A file that cannot be removed is emptied instead: its events must not leave later.
        std::string error;
        if (!FileUtil::WriteAtomic(path, std::string_view(), &error))
            Log::Warning("Analytics: cannot remove or empty '" + path + "' (" + ec.message() + "; " + error +
                         "); its events are not sent while consent is refused");
    }
    PersistentStorage::Flush();
    EventLog::Write("services", {{"service", "uplink"}, {"request", "discard"}, {"dropped", dropped}});
}

EventQueue* CollectorUplink::Queue() {
    return State().Queue.get();
}

EventUploader* CollectorUplink::Uploader() {
    return State().Uploader.get();
}

} // namespace pz
