#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/RemoteConfig.h"
#include "game/data/GameSettings.h"
#include "game/data/Settings.h"
#include "game/flow/GameInstance.h"
#include "game/player/PlayerData.h"
#include "game/runtime/MainThreadRunner.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace pz::test {

// An engine with a main-thread runner, a scratch content folder as the streaming assets,
// registered default settings and a level-0 player; every static of the data layer starts fresh.
class DataContentFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_ClockStart = WallClock::NowTicks();
        MainThreadRunner::ResetForTests();
        GameObject::Create("Runner")->AddComponent<MainThreadRunner>();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Dir =
            pz::test::TempRoot() / ("pz-data-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir / "JSON");
        Application::SetStreamingAssetsPath(m_Dir.string());
        Settings::SetFileProvider(nullptr);
        RemoteConfig::Clear();
        GameInstance::ResetForTests();
        m_Settings = std::make_unique<GameSettings>();
        m_Settings->Init();
        PlayerData::SetInstance(std::make_unique<PlayerData>());
    }

    void TearDown() override {
        PlayerData::SetInstance(nullptr);
        m_Settings.reset();
        GameInstance::ResetForTests();
        RemoteConfig::Clear();
        Application::SetStreamingAssetsPath(PAWZOLLA_SOURCE_DIR "/content");
        MainThreadRunner::ResetForTests();
        std::filesystem::remove_all(m_Dir);
        EngineFixture::TearDown();
        WallClock::Set(m_ClockStart); // tests that inject a clock leave the next one unaffected
    }

    // Writes content/JSON/<name>.json.
    void WriteJson(const std::string& name, const std::string& text) {
        std::ofstream(m_Dir / "JSON" / (name + ".json")) << text;
    }

    std::filesystem::path m_Dir;
    std::unique_ptr<GameSettings> m_Settings;
    int64_t m_ClockStart = 0;
};

} // namespace pz::test
