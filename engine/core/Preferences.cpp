#include "engine/core/Preferences.h"

#include <filesystem>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace pz {
namespace {
std::map<std::string, int> g_Values;
std::string PathOf() {
    return FileUtil::Join(Application::PersistentDataPath(), Preferences::FileName);
}

// The stored value as an int, or none when it is not a whole number an int can hold: a value
// like 4294967296 must not wrap to 0 and pass for another answer.
std::optional<int> IntOf(const nlohmann::json& value) {
    using Limits = std::numeric_limits<int>;
    if (value.is_number_unsigned()) {
        const auto v = value.get<nlohmann::json::number_unsigned_t>();
        if (v <= static_cast<nlohmann::json::number_unsigned_t>(Limits::max()))
            return static_cast<int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<nlohmann::json::number_integer_t>();
        if (v >= Limits::min() && v <= Limits::max())
            return static_cast<int>(v);
    }
    return std::nullopt;
}
} // namespace

void Preferences::Load() {
    g_Values.clear();
    std::string readError;
    const auto text = FileUtil::ReadAll(PathOf(), &readError);
    if (!text) {
        // No file is a first run; one that is there but cannot be read (a FIFO, a device, a
        // folder) is said.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(PathOf(), ec)))
            Log::Warning("Preferences: " + readError + "; starting with no preferences");
        return;
    }
    std::string error;
    const auto parsed = JsonReader::Parse(*text, &error);
    if (!parsed || !parsed->is_object()) {
        Log::Warning("Preferences: '" + PathOf() + "' is damaged (" + (parsed ? "not a JSON object" : error) +
                     "); starting with no preferences");
        return;
    }
    // A value that is not an int in range reads as unset, so its reader's default applies.
    std::string refused;
    int refusedCount = 0;
    for (const auto& [key, value] : parsed->items()) {
        if (const std::optional<int> v = IntOf(value)) {
            g_Values[key] = *v;
            continue;
        }
        if (++refusedCount <= 3)
            refused += (refused.empty() ? "'" : ", '") + key.substr(0, 64) + "'";
    }
    if (refusedCount > 3)
        refused += " and " + std::to_string(refusedCount - 3) + " more";
    if (refusedCount > 0)
        Log::Warning("Preferences: in '" + PathOf() + "', " + refused + (refusedCount == 1 ? " is" : " are") +
                     " not a whole number in range; read as unset");
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
    auto it = g_Values.find(key);
    return it == g_Values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(const std::string& key, int value) {
    g_Values.insert_or_assign(key, value);
    Save();
}

bool Preferences::HasKey(const std::string& key) {
    return g_Values.count(key) > 0;
}

void Preferences::DeleteKey(const std::string& key) {
    // An absent key changes nothing, so the file is not rewritten.
    if (g_Values.erase(key))
        Save();
}

void Preferences::DeleteAll() {
    g_Values.clear();
    Save();
}

const std::map<std::string, int>& Preferences::All() {
    return g_Values;
}

void Preferences::Save() {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [k, v] : g_Values)
        json[k] = v;
    std::string error;
    // On failure the map keeps the new values for this run, and the next change tries to write
    // them again.
    if (!FileUtil::WriteAtomic(PathOf(), json.dump(2) + "\n", &error))
        Log::Warning("Preferences: not saved: " + error);
}

} // namespace pz
