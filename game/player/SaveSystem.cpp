#include "game/player/SaveSystem.h"

#include <span>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerDataCodec.h"
#include "game/player/SaveRepair.h"

namespace pz {

std::string SaveSystem::SavePath() {
    return FileUtil::Join(Application::PersistentDataPath(), FileName);
}

bool SaveSystem::Save() {
    const PlayerData* record = PlayerData::Instance();
    if (!record) {
        Log::Error("SaveSystem.Save: there is no player record to save.");
        return false;
    }
    const std::string path = SavePath();
    FileUtil::CreateDirectories(Application::PersistentDataPath());
    std::string error;
    if (!FileUtil::WriteAtomic(path, PlayerDataCodec::Encode(*record), &error)) {
        Log::Error("SaveSystem.Save: could not write " + path + ": " + error);
        return false;
    }
    return true;
}

void SaveSystem::Load() {
    const std::string path = SavePath();
    if (!FileUtil::Exists(path)) {
        Log::Info("Created new save file.");
        PlayerData::SetInstance(PlayerData::CreateNew());
        Save();
    } else {
        std::string readError;
        const std::optional<std::string> bytes = FileUtil::ReadAll(path, &readError);
        nrbf::Result<PlayerData> loaded =
            bytes ? PlayerDataCodec::Decode(std::span<const uint8_t>(
                        reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()))
                  : nrbf::Result<PlayerData>::Fail(readError);
        const bool decoded = loaded.IsOk();
        if (!decoded) {
            Log::Error("Critical error deserializing save. Creating new save file.");
            Log::Error("Save file " + path + ": " + loaded.Error()); // why, for the person at the terminal
            // Not saved yet: the damaged file stays until the next save point replaces it.
            PlayerData::SetInstance(PlayerData::CreateNew());
        } else {
            PlayerData::SetInstance(std::make_unique<PlayerData>(loaded.Take()));
        }
        if (PlayerData::Instance()->Version != PlayerData::SaveVersion) {
            Log::Info("Invalid save version. Clearing savegame.");
            PlayerData::SetInstance(PlayerData::CreateNew());
            Save();
        } else if (decoded) {
            // Kept in memory only: the next save point writes the repaired record.
            SaveRepair::Apply(*PlayerData::Instance(), SaveLimits::FromContent());
        }
    }
    PlaySession::Current().SetLevel(PlayerData::Instance()->Level);
}

} // namespace pz
