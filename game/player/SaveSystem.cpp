#include "game/player/SaveSystem.h"

#include <algorithm>
#include <filesystem>
#include <span>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/LocalNotifications.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerDataCodec.h"
#include "game/player/SaveRepair.h"
#include "game/player/SaveWriter.h"

namespace pz {
namespace {
// Why this run does not write the save; empty while it does.
std::string g_NotSaving;

// Keeps `path` beside itself as "<path>.damaged-<local time>", never over an earlier copy; the
// copy's path, or no value and `error` set.
std::optional<std::string> KeepCopy(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::string stamp = LocalNotifications::FormatTicks(WallClock::NowTicks());
    stamp.erase(std::remove(stamp.begin(), stamp.end(), ':'), stamp.end());
    const std::string base = path + ".damaged-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        const std::string copy = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(copy, ec)))
            continue;
        if (fs::copy_file(path, copy, fs::copy_options::none, ec))
            return copy;
        if (ec != std::errc::file_exists) {
            error = ec.message();
            return std::nullopt;
        }
    }
    error = "999 copies of that second exist already";
    return std::nullopt;
}

// The worker that writes saves while background writes are on.
std::unique_ptr<SaveWriter> g_Writer;

void ReportWriteErrors() {
    if (!g_Writer)
        return;
    for (const std::string& error : g_Writer->TakeErrors())
        Log::Error("SaveSystem.Save: " + error);
}

void StopSaving(std::string why) {
    g_NotSaving = std::move(why);
    Log::Error("Your progress will not be saved this run: " + g_NotSaving + ".");
}
} // namespace

std::string SaveSystem::SavePath() {
    return FileUtil::Join(Application::PersistentDataPath(), FileName);
}

bool SaveSystem::Save() {
    const PlayerData* record = PlayerData::Instance();
    if (!record) {
        Log::Error("SaveSystem.Save: there is no player record to save.");
        return false;
    }
    if (!g_NotSaving.empty())
        return false; // said once when it was decided
    const std::string path = SavePath();
    FileUtil::CreateDirectories(Application::PersistentDataPath());
    if (g_Writer) {
        // A failed write is said at the next Flush, where the run waits for the disk: said
        // here, its frame would depend on how fast the disk is, and so would the event log.
        g_Writer->Request(path, PlayerDataCodec::Encode(*record));
        return true;
    }
    std::string error;
    if (!FileUtil::WriteAtomic(path, PlayerDataCodec::Encode(*record), &error)) {
        Log::Error("SaveSystem.Save: could not write " + path + ": " + error);
        return false;
    }
    return true;
}

void SaveSystem::SetBackgroundWrites(bool on) {
#ifdef __EMSCRIPTEN__
    on = false; // no threads in the browser: every save is written in its frame
#endif
    if (on == static_cast<bool>(g_Writer))
        return;
    if (on) {
        g_Writer = std::make_unique<SaveWriter>(
            [](const std::string& path, std::string_view bytes, std::string* error) {
                return FileUtil::WriteAtomic(path, bytes, error);
            });
        return;
    }
    Flush();
    g_Writer.reset();
}

bool SaveSystem::Flush() {
    if (!g_Writer)
        return true;
    const bool done = g_Writer->Flush(SaveWriter::kExitBound);
    ReportWriteErrors();
    if (!done)
        Log::Error("SaveSystem.Save: a save is still being written after " +
                   std::to_string(SaveWriter::kExitBound.count()) + " s");
    return done;
}

bool SaveSystem::IsSaving() {
    return g_NotSaving.empty();
}

void SaveSystem::ResetForTests() {
    g_NotSaving.clear();
}

void SaveSystem::Load() {
    namespace fs = std::filesystem;
    Flush(); // a save still on its way is part of what is read
    g_NotSaving.clear();
    const std::string path = SavePath();
    std::error_code statusError;
    const fs::file_status status = fs::symlink_status(path, statusError);
    if (statusError && status.type() != fs::file_type::not_found) {
        // A folder on the way cannot be looked into: the save may well be there.
        Log::Error("The save " + path + " cannot be looked at (" + statusError.message() + ").");
        PlayerData::SetInstance(PlayerData::CreateNew());
        StopSaving("the save file cannot be reached, and a new one must not replace it");
    } else if (!fs::exists(status)) {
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
        if (!bytes) {
            // Intact, perhaps, but not ours to read (a permission, a folder, a device): the run
            // goes on with a new player and never writes over it.
            Log::Error("The save " + readError + "; starting a new player.");
            PlayerData::SetInstance(PlayerData::CreateNew());
            StopSaving("the save file cannot be opened, and a new one must not replace it");
        } else if (!decoded) {
            Log::Error("Critical error deserializing save. Creating new save file.");
            std::string copyError;
            Log::Error("Save file " + path + ": " + loaded.Error()); // why, for the person at the terminal
            if (const auto copy = KeepCopy(path, copyError)) {
                Log::Warning("The damaged save is kept as " + *copy + ".");
            } else {
                Log::Error("The damaged save " + path + " could not be copied aside (" + copyError + ").");
                StopSaving("the damaged save file could not be kept, so it is not replaced");
            }
            // Not saved yet: the damaged file stays until the next save point replaces it.
            PlayerData::SetInstance(PlayerData::CreateNew());
        } else {
            PlayerData::SetInstance(std::make_unique<PlayerData>(loaded.Take()));
        }
        if (!bytes) {
            // Nothing more: the record is new and stays unsaved.
        } else if (PlayerData::Instance()->Version != PlayerData::SaveVersion) {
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
