#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"

namespace pz::test {

// Writes the save a scenario starts from into `dataDir`, through the game's own save, with the
// record `fill` prepares from a new one; the process's data folder and record are left as found.
inline void WriteScenarioSave(const std::filesystem::path& dataDir,
                              const std::function<void(PlayerData&)>& fill) {
    const std::string previous = Application::PersistentDataPath();
    Application::SetPersistentDataPath(dataDir.string());
    auto record = std::make_unique<PlayerData>();
    fill(*record);
    PlayerData::SetInstance(std::move(record));
    EXPECT_TRUE(SaveSystem::Save());
    PlayerData::SetInstance(nullptr);
    Application::SetPersistentDataPath(previous);
}

} // namespace pz::test
