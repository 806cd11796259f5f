#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/MediationService.h"
#include "engine/services/PromoLibrary.h"
#include "game/data/GameSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/player/PlayerData.h"
#include "game/publisher_sdk/QuorvaneInternal.h"
#include "game/publisher_sdk/QuorvanePromo.h"
#include "game/publisher_sdk/QuorvaneSDK.h"
#include "game/runtime/Bootstrap.h"
#include "game/runtime/MainThreadRunner.h"
#include "tests/game/publisher_sdk/PublisherServices.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace pz::test {

// The real content in a fresh data folder, ready to boot, with a recorder for the flow's events
// (each with the frame it came in). Extra empty screens "Menu", "Menu2" and "Shop" exist.
class FlowFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Dir = TempRoot() /
                ("flow-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        Application::SetPersistentDataPath(m_Dir.string());
        Preferences::Load();
        ResetStatics();
        content::RegisterAll();
        // A fresh data folder is a new player, who would get the first-time cinematic: these
        // tests walk the returning player's flow unless they turn it back on.
        Flow().m_UseFTUE = false;
        for (const char* name : {"Menu", "Menu2", "Shop"})
            if (!SceneManager::HasBuilder(name))
                SceneManager::RegisterBuilder(name, [](Scene) {});
    }
    void TearDown() override {
        m_Subs.Clear();
        EventLog::Close();
        EngineFixture::TearDown();
        ResetStatics();
        std::filesystem::remove_all(m_Dir);
    }
    static void ResetStatics() {
        Gameflow::ResetForTests();
        GameInstance::ResetForTests();
        MainThreadRunner::ResetForTests();
        PlayerData::SetInstance(nullptr);
        ResetPublisherServices();
    }

    void Add(std::string name) {
        m_Events.push_back(std::move(name));
        m_Frames.push_back(Time::FrameCount());
    }
    void Record(Event<>& e, std::string name) {
        m_Subs += e.Subscribe([this, name] { Add(name); });
    }
    void ClearEvents() {
        m_Events.clear();
        m_Frames.clear();
    }

    // Loads the first scene and initialises the boot systems, as the application does.
    // Nobody answers the consent window in a test: it is accepted, as in a scripted run.
    void Boot(double seconds = 3.0) {
        AnswerConsentWithoutAPerson();
        SceneManager::LoadScene("Boot");
        QelBootstrap::Bootstrap::AutoLoad();
        Quorvane::SDKSetup::SetupSDK();
        Simulate(seconds);
    }
    static std::vector<std::string> Scenes() {
        std::vector<std::string> out;
        for (int i = 0; i < SceneManager::SceneCount(); ++i)
            out.push_back(SceneManager::GetSceneAt(i).Name());
        return out;
    }
    static Gameflow& Flow() { return *Resources::Load<Gameflow>("Gameflow"); }
    static GameSettings& Settings() { return *Resources::Load<GameSettings>("GameSettings"); }

    std::filesystem::path m_Dir;
    std::vector<std::string> m_Events;
    std::vector<uint64_t> m_Frames;
    Subscriptions m_Subs;
};

} // namespace pz::test
