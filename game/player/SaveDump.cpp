#include "game/player/SaveDump.h"

#include <charconv>
#include <cstdlib>
#include <span>

#include <nlohmann/json.hpp>

#include "engine/core/FileUtil.h"
#include "game/player/PlayerDataCodec.h"

namespace pz {
namespace {

using Json = nlohmann::ordered_json;

// The float's shortest decimal form, so 0.1f prints as 0.1 rather than its double expansion.
Json Number(float f) {
    char text[32];
    // to_chars adds no terminator, but strtod needs one, so it is written at the returned end. The
    // shortest form of a float is far below 32 characters, which leaves room for it.
    const auto end = std::to_chars(text, text + sizeof(text), f).ptr;
    *end = '\0';
    // An infinity or NaN survives this round trip, and the JSON library then prints it as null.
    return std::strtod(text, nullptr);
}

Json Numbers(const std::vector<float>& values) {
    // Starting from an array makes an empty list print as [] instead of null.
    Json a = Json::array();
    for (float v : values)
        a.push_back(Number(v));
    return a;
}

// The keys of a saved dictionary are distinct, so each entry is appended: an ordered object's
// operator[] searches its entries, which made a dump quadratic in the number of values.
Json& Append(Json& object, const std::string& key, Json value) {
    auto& entries = *object.get_ptr<Json::object_t*>();
    entries.emplace_back(key, std::move(value));
    return entries.back().second;
}

Json ToJson(const PlayerData& p) {
    Json j;
    j["Values"] = Json::object();
    for (const auto& [key, value] : p.Values)
        Append(j["Values"], key, Number(value));
    j["Objectives"] = Json::object();
    for (const auto& [key, o] : p.Objectives) {
        Append(j["Objectives"], key,
               {{"ObjectiveID", o.ObjectiveID},
                {"CompletionCount", o.CompletionCount},
                {"Values", Numbers(o.Values)},
                {"ActiveSlot", o.ActiveSlot},
                {"CooldownExpiry", o.CooldownExpiry}});
    }
    j["UnlockedObjectiveFeature"] = p.UnlockedObjectiveFeature;
    j["Version"] = p.Version;
    j["FrontEndDisplays"] = p.FrontEndDisplays;
    j["Currency"] = p.Currency;
    j["Keys"] = p.Keys;
    j["NextKeyLevel"] = p.NextKeyLevel;
    j["ProgressFill"] = Number(p.ProgressFill);
    j["Level"] = p.Level;
    j["Options"] = p.Options;
    j["EquippedCustomization"] = p.EquippedCustomization;
    j["UnlockedCustomizationFeature"] = p.UnlockedCustomizationFeature;
    j["UnlockedCustomization"] = p.UnlockedCustomization;
    j["OnboardingObjectiveIndex"] = p.OnboardingObjectiveIndex;
    j["LastObjectiveID"] = p.LastObjectiveID ? Json(*p.LastObjectiveID) : Json(nullptr);
    j["RatedGame"] = p.RatedGame;
    j["Initialized"] = p.Initialized;
    j["ChestProgress"] = p.ChestProgress
                             ? Json{{"seed", p.ChestProgress->seed}, {"unlocked", p.ChestProgress->unlocked}}
                             : Json(nullptr);
    j["DailyRewardsCollected"] = p.DailyRewardsCollected;
    j["LastDayStamp"] = p.LastDayStamp;
    j["RewardVideoCount"] = p.RewardVideoCount;
    j["RewardVideoGiftClaimed"] = p.RewardVideoGiftClaimed;
    return j;
}

} // namespace

int DumpSave(const std::string& path, std::ostream& out) {
    std::string error;
    const std::optional<std::string> bytes = FileUtil::ReadAll(path, &error);
    if (!bytes) {
        out << "Cannot read save file " << error << "\n";
        return 1;
    }
    // The span only views the string's buffer, so bytes has to stay alive until Decode returns.
    auto record = PlayerDataCodec::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    if (!record) {
        out << "Damaged save file " << path << ": " << record.Error() << "\n";
        return 1;
    }
    // Saved strings are not checked for valid UTF-8: bad bytes are replaced rather than thrown
    // on, and everything past ASCII is written as an escape, so no text of the file reaches
    // the terminal as control or direction characters.
    out << ToJson(record.Value()).dump(2, ' ', true, Json::error_handler_t::replace) << "\n";
    return 0;
}

} // namespace pz
