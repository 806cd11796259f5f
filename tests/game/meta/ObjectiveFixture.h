/*
 * Gives objective tests a controlled world: an empty data folder, fixed time, a new player, and a
 * database joined to a picker. A test first adjusts the picker, the player or both, then calls
 * Boot, which hands over the definitions and runs the database's Init to create records and fill
 * slots. The helpers then read the results from the player record, which is where slots, counters
 * and completion counts live. Teardown clears the shared hooks before it frees the objects behind
 * them.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "game/data/GameSettings.h"
#include "game/data/ObjectiveData.h"
#include "game/meta/ObjectiveDatabase.h"
#include "game/meta/ObjectivePicker.h"
#include "game/player/PlayerData.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace pz::test {

// A player record, registered settings (ads off, so every video is "watched" at once), a data
// folder of its own, the wall clock at a fixed local time, and an objective database with a
// picker that tests fill before Boot().
class ObjectiveFixture : public EngineFixture {
protected:
    using Cat = ObjectiveCategory;
    // TicksPerSecond is the clock's own unit, so expiry times can be written as now plus a number
    // of hours.
    static constexpr int64_t kHour = WallClock::TicksPerSecond * 3600;

    void SetUp() override {
        EngineFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together give each test its own folder, so tests run in parallel do
        // not touch each other's files.
        m_Dir = TempRoot() / ("objectives_" + std::string(info->test_suite_name()) + "_" + info->name());
        // Clears what a run that stopped before TearDown may have left behind.
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        Application::SetPersistentDataPath(m_Dir.string());
        m_Settings = std::make_unique<GameSettings>();
        m_Settings->Init();
        m_Settings->Ads.Enabled = false;
        PlayerData::SetInstance(std::make_unique<PlayerData>());
        WallClock::Set(WallClock::FromDateTime(2024, 3, 1, 12));
        m_Picker = std::make_unique<ObjectivePicker>();
        m_Picker->Cycle = {Cat::Progression, Cat::Skill, Cat::Deliberation};
        m_Database = std::make_unique<ObjectiveDatabase>();
        // The database gets a plain pointer while the fixture owns the picker, so the picker has
        // to outlive the database.
        m_Database->m_ObjectivePicker = m_Picker.get();
    }
    void TearDown() override {
        PlayerData::SetInstance(nullptr);
        // The finder is a static hook, so it is cleared before the database goes and cannot be
        // used for lookups afterwards.
        PlayerObjective::SetDefinitionFinder(nullptr);
        // Released before the picker it points to.
        m_Database.reset();
        m_Picker.reset();
        m_Settings.reset();
        std::filesystem::remove_all(m_Dir);
        EngineFixture::TearDown();
    }

    // Each entry of values describes one counter as first target, highest target and growth per
    // completion. The default {3, 3, 0} therefore asks for 3 every time.
    static ObjectiveData Def(const std::string& id, Cat category, bool active = true,
                             std::vector<Vector3> values = {{3, 3, 0}}, int reward = 100,
                             const std::string& caption = "Do it [int] times") {
        ObjectiveData d;
        d.id = id;
        d.category = category;
        d.active = active;
        d.values = std::move(values);
        d.reward = reward;
        d.caption = caption;
        return d;
    }

    // Gives the database its definitions and runs its boot step.
    void Boot(std::vector<ObjectiveData> definitions) {
        // Init builds player records from the definitions, so they must be set first. A test may
        // boot repeatedly, and each call replaces the previous definitions.
        m_Database->SetDefinitions(std::move(definitions));
        m_Database->Init();
    }

    static PlayerData& Player() { return *PlayerData::Instance(); }
    // The id must already have a record, since the result of Find is dereferenced directly.
    // Records for new definitions exist only after Boot.
    static PlayerObjective& Obj(const std::string& id) { return *Player().Objectives.Find(id); }
    // An empty slot gives an empty string, so tests can compare slots without handling null.
    static std::string InSlot(int slot) {
        const PlayerObjective* o = Player().GetObjectiveBySlot(slot);
        return o ? o->ObjectiveID : "";
    }

    std::filesystem::path m_Dir;
    std::unique_ptr<GameSettings> m_Settings;
    std::unique_ptr<ObjectivePicker> m_Picker;
    std::unique_ptr<ObjectiveDatabase> m_Database;
};

} // namespace pz::test
