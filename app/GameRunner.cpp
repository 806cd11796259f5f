#include "app/GameRunner.h"

#include <chrono>
#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/LevelReport.h"
#include "app/Platform.h"
#include "app/ScriptCues.h"
#include "content/Content.h"
#include "content/debug/DebugContent.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Window.h"
#include "engine/services/CollectorUplink.h"
#include "engine/services/PromoLibrary.h"
#include "engine/services/RemoteConfig.h"
#include "game/data/CollectorContent.h"
#include "game/data/JsonFields.h"
#include "game/flow/GameInstance.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/publisher_sdk/QuorvaneSDK.h"
#include "game/runtime/Bootstrap.h"
#include "game/screens/DailyRewardAlert.h"

namespace pz::app {
namespace {
constexpr double kHeadlessFrameTime = 1.0 / 60.0;

// Every check uses the non-throwing calls: an unreadable parent folder is bad input, and is
// said so in one line like any other.
bool PrepareFolders(const AppOptions& o) {
    namespace fs = std::filesystem;
    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    std::error_code statError;
    if (!fs::is_directory(dataDir, statError)) {
        // The creation's own error says why (a read-only file system, a permission); the look
        // afterwards would only find nothing there.
        const std::error_code& why = ec ? ec : statError;
        std::fprintf(stderr, "pawzolla: cannot use data folder '%s'%s%s\n", dataDir.c_str(), why ? ": " : "",
                     why ? why.message().c_str() : " (not a folder)");
        return false;
    }
    // A folder the game cannot write would save nothing all run, unseen.
    const std::string probe = FileUtil::Join(dataDir, ".write-test-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "pawzolla: cannot write data folder '%s': %s\n", dataDir.c_str(),
                     std::strerror(errno));
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    Application::SetPersistentDataPath(dataDir);
    // Every content file is read before the run: one that cannot be read started the game with
    // no levels and exit code 0.
    const std::string contentDir = o.contentDir.empty() ? Application::StreamingAssetsPath() : o.contentDir;
    if (const auto fault = ContentFolderFault(contentDir, true)) {
        std::fprintf(stderr, "pawzolla: %s\n", fault->c_str());
        return false;
    }
    if (!o.contentDir.empty())
        Application::SetStreamingAssetsPath(o.contentDir);
    return true;
}

// Boots as the application does, or opens one scene for development.
bool Start(const AppOptions& o, bool& refused) {
    // How the publisher's consent window is answered: by a person, or for a run without one.
    PromoLibrary::Options promo;
    if (o.consent == "accept" || o.consent == "refuse")
        promo.scriptedConsent = o.consent == "accept";
    else if (o.consent != "ask" && (o.headless || !o.inputScript.empty()))
        promo.scriptedConsent = true; // nobody is there to answer; see the README
    // Nobody closes the boot's promotion either: it is watched until the frame the loading bar it
    // stands in for would have filled (1.5 s from the loading screen's start; the promotion opens
    // a frame after it), so scripted runs keep the boot's frames.
    promo.scriptedPromotionSeconds = 1.475;
    PromoLibrary::Configure(promo);
    if (!o.scene.empty()) {
        if (!SceneManager::LoadScene(o.scene).IsValid())
            return false;
        return true;
    }
    SceneManager::LoadScene("Boot");
    QelBootstrap::Bootstrap::AutoLoad();
    // The publisher SDK's own start-up step, as the platform runs it once the first scene is up.
    Quorvane::SDKSetup::SetupSDK();
    // A level the content check refuses is not played either; the loader's repair is no fix.
    if (o.level) {
        const LevelSettings* level = GameInstance::GetLevelSettings(*o.level);
        if (level && !level->ContentFaults.empty()) {
            std::fprintf(
                stderr,
                "pawzolla: --level %d: level %s has a content fault: %s; run pawzolla content check\n",
                *o.level, DTO::Quoted(level->LevelID).c_str(), level->ContentFaults.front().c_str());
            refused = true;
            return false;
        }
    }
    if (o.level && PlayerData::Instance()) {
        // Like the level selector: play from this level without touching the save.
        PlayerData::Instance()->Level = *o.level;
        PlaySession::Current().ChooseLevel(*o.level);
        // A development jump lands on the level: the daily-reward menu does not open by itself
        // over it (its button and badge still show), so scripted level runs play as recorded.
        DailyRewardAlert::s_AutoDisplay = false;
    }
    return true;
}

// The content's collector (JSON/Collector.json); empty when the file is missing, and with one
// line when it is malformed or its URL is not one the uploader takes.
std::string CollectorFromContent() {
    const std::string path = Application::StreamingAssetsPath() + "/" + CollectorContent::File;
    if (!std::filesystem::exists(path))
        return {};
    std::string error;
    const auto text = FileUtil::ReadAll(path, &error);
    const auto url = text ? CollectorContent::Parse(*text, error) : std::nullopt;
    if (!url) {
        Log::Warning("Analytics: '" + path + "' " + error + "; no collector is set by the content");
        return {};
    }
    return *url;
}

// A headless run with nothing to stop it (no --frames, no --seconds, no script that ends itself)
// ends after this much game time.
constexpr double kHeadlessDefaultSeconds = 60.0;

bool ShouldStop(const AppOptions& o, const Engine& engine, bool scriptEnds) {
    if (o.frames)
        return engine.Time().FrameCount >= *o.frames;
    const double limit =
        o.seconds ? *o.seconds : (o.headless && !scriptEnds ? kHeadlessDefaultSeconds : -1.0);
    return limit >= 0 && engine.Time().GameTime + 1e-9 >= limit;
}
} // namespace

// Everything one run holds between frames. It lives on the heap: a browser takes the frames
// back after each one (MainLoop), and the caller's stack is gone by then.
struct GameRun {
    explicit GameRun(const AppOptions& options) : o(options) {}
    AppOptions o;
    std::unique_ptr<Platform> platform; // outlives the engine: objects leave the world first
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LevelReport> levelReport; // a terminal line per level result
    std::unique_ptr<ScriptCues> scriptCues;   // what the game does, told to the input script
    std::chrono::steady_clock::time_point last;
    bool fixedFrames = true;
    int exitCode = 0;

    // One frame; false once the run should stop.
    bool Frame() {
        if (o.killAtFrame && engine->Time().FrameCount >= *o.killAtFrame) {
            // The saves asked for before this frame are on disk, as they would be a few
            // milliseconds after their frame on a device; then nothing more is written.
            SaveSystem::Flush();
            std::raise(SIGKILL); // no destructor, no flush: what a crash or a killed app leaves
        }
        if (ShouldStop(o, *engine, platform->InputHasEnd()) || platform->InputEnded() ||
            !platform->PumpEvents())
            return false;
        double dt = kHeadlessFrameTime;
        if (!fixedFrames) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine->Tick(dt);
        platform->Present();
        return true;
    }

    int Finish() {
        if (!o.screenshot.empty() && !platform->SaveScreenshot(o.screenshot))
            exitCode = 1;
        return End();
    }

    int End() {
        // Undelivered events stay queued for the next run; a request in flight is cut short.
        CollectorUplink::Shutdown();
        if (platform)
            platform->LogFrameRate();
        // The log ends with the run: what shutdown tears down is not part of it.
        EventLog::Write("exit", {{"code", exitCode}});
        EventLog::Close();
        levelReport.reset();
        scriptCues.reset();
        engine.reset();
        platform.reset();
        SaveSystem::SetBackgroundWrites(false); // every save asked for, on disk before the exit
        EventLog::Close();
        return exitCode;
    }
};

int RunGame(const AppOptions& o) {
    if (!o.headless && !Window::HasDisplay()) {
        std::fprintf(stderr, "pawzolla: no display found (set DISPLAY, or run with --headless)\n");
        return 2;
    }
    if (!PrepareFolders(o))
        return 2;

    std::string eventsError;
    if (!o.eventsFile.empty() && !EventLog::Open(o.eventsFile, &eventsError)) {
        std::fprintf(stderr, "pawzolla: cannot write the event log '%s': %s\n", o.eventsFile.c_str(),
                     eventsError.c_str());
        return 1;
    }
    // Remote values resolve once per run, on first read: load them before anything boots.
    std::string remoteError;
    if (!o.remoteConfig.empty() && !RemoteConfig::LoadFromFile(o.remoteConfig, &remoteError)) {
        std::fprintf(stderr, "pawzolla: cannot read the remote configuration: %s\n", remoteError.c_str());
        return 1;
    }
    CollectorUplink::SetCollectorUrl(CollectorUplink::ResolveUrl(o.collector, CollectorFromContent()));
    Random::InitState(o.seed);
    // The save's flush to disk takes milliseconds: a worker writes it, off the frame.
    SaveSystem::SetBackgroundWrites(true);
    auto run = std::make_shared<GameRun>(o);
    run->engine = std::make_unique<Engine>();
    int64_t start = 0;
    if (!o.clock.empty()) {
        // The command line checked it; a time that does not parse leaves the default.
        if (WallClock::ParseIso8601(o.clock.c_str(), start))
            WallClock::Set(start);
    } else if (!o.headless && o.inputScript.empty()) {
        // A player's window runs on the local time; a script replays the same day headless
        // or in a window, so daily rewards and cooldowns come out the same.
        WallClock::SetToSystemLocalTime();
    }
    EventLog::CaptureLog();
    EventLog::CaptureScenes();
    EventLog::Write("run", {{"seed", o.seed}, {"headless", o.headless}, {"scene", o.scene}});
    Preferences::Load();
    content::RegisterAll();

    std::string error;
    run->platform = Platform::Create(o, *run->engine, &error);
    if (!run->platform) {
        std::fprintf(stderr, "pawzolla: %s\n", error.c_str());
        run->exitCode = o.headless ? 1 : 2;
        return run->End();
    }
    run->levelReport = std::make_unique<LevelReport>();
    if (ScriptedInputSource* script = run->platform->Script())
        run->scriptCues = std::make_unique<ScriptCues>(*script);
    bool refused = false; // a bad start, said in one line
    if (!Start(o, refused)) {
        run->exitCode = refused ? 2 : 1;
        return run->End();
    }
    if (run->platform->HasWindow())
        content::SpawnDebugTools(); // the F1 overlay's panels; headless runs have none
    // Headless and scripted runs advance by a fixed frame, so a script plays the same in a
    // window as headless; a player's window follows the measured frame time.
    run->last = std::chrono::steady_clock::now();
    run->fixedFrames = !run->platform->HasWindow() || !o.inputScript.empty();
    return MainLoop::Run([run] { return run->Frame(); }, [run] { return run->Finish(); },
                         run->fixedFrames ? MainLoop::Pace::AsFastAsCan : MainLoop::Pace::Display);
}

} // namespace pz::app
