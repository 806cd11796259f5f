/*
 * Sets up what engine tests share: a data path in scratch space, set once before the first test
 * runs, then for each test a log capture, an engine and an empty scene. Step and Simulate both
 * drive that engine through Tick, so they work only between SetUp and TearDown.
 */
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TempDir.h"

namespace pz::test {

namespace {
// A test program never writes a player's files (save, preferences, analytics queue) into the
// folder it runs in: until a test names its own, the data folder is the process's scratch folder.
class ScratchDataFolder final : public ::testing::Environment {
public:
    void SetUp() override {
        const std::filesystem::path dir = TempRoot() / "data";
        std::filesystem::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
    }
};
// Initializing this global does the registering, ahead of main; GoogleTest then owns and deletes
// the environment.
[[maybe_unused]] ::testing::Environment* const g_ScratchDataFolder =
    ::testing::AddGlobalTestEnvironment(new ScratchDataFolder);
} // namespace

LogCapture::LogCapture(bool silence) : m_Silenced(silence) {
    if (silence)
        Log::SetConsoleEnabled(false);
    m_Sink =
        Log::AddSink([this](LogLevel l, std::string_view m) { m_Lines.emplace_back(l, std::string(m)); });
}

LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it must go before m_Lines is destroyed.
    Log::RemoveSink(m_Sink);
    if (m_Silenced)
        Log::SetConsoleEnabled(true);
}

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    return std::any_of(m_Lines.begin(), m_Lines.end(), [&](const auto& l) {
        return l.first == level && l.second.find(text) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(m_Lines.begin(), m_Lines.end(), [&](const auto& l) { return l.first == level; }));
}

void EngineFixture::SetUp() {
    m_Log = std::make_unique<LogCapture>();
    m_Engine = std::make_unique<Engine>();
    // Builders are registered statically, not on the engine, so an earlier test may have left this
    // one.
    if (!SceneManager::HasBuilder("TestScene"))
        SceneManager::RegisterBuilder("TestScene", [](Scene) {});
    SceneManager::LoadScene("TestScene");
}

void EngineFixture::TearDown() {
    // The engine goes first, so lines it logs while shutting down still reach the capture.
    m_Engine.reset();
    m_Log.reset();
}

void EngineFixture::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i)
        m_Engine->Tick(dt);
}

void EngineFixture::Simulate(double seconds, double dt) {
    // The small slack absorbs rounding: if 30 frames of 1/60 s sum to a hair under 0.5, no 31st
    // frame runs.
    const double end = m_Engine->Time().RealTime + seconds - 1e-9;
    while (m_Engine->Time().RealTime < end)
        m_Engine->Tick(dt);
}

} // namespace pz::test
