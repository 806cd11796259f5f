/*
 * Keeps channels and scheduled notifications in one process-wide store that mirrors a JSON file in
 * the data folder. The public calls reach the store through Current, which loads it when needed;
 * changes are made in memory, written to the event log and then saved as a whole file. No timer or
 * delivery step exists here: whether a notification is scheduled or delivered is worked out from
 * its fire time on each question. ReadStore fills the caller's own lists, so it serves both
 * Current and a reader of another folder.
 */
#include "engine/services/LocalNotifications.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/FileUtil.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pz {
namespace {

using Json = nlohmann::ordered_json;

struct Store {
    // Separate from the lists, because an empty store is also a valid loaded state.
    bool loaded = false;
    std::string dataDir; // the folder the state was loaded from
    std::vector<LocalNotifications::Channel> channels;
    std::vector<LocalNotifications::Notification> notifications;
};

Store g_Store;

std::string StorePath(const std::string& dataDir) {
    return FileUtil::Join(dataDir, LocalNotifications::FileName);
}

// The state of the current data folder, read on first use and again when the folder changes.
Store& Current() {
    const std::string& dir = Application::PersistentDataPath();
    // Comparing folders on each call keeps one folder's notifications from being saved into
    // another after the data path changes.
    if (!g_Store.loaded || g_Store.dataDir != dir) {
        g_Store = Store{};
        // Set before reading, so a damaged file is warned about once and not again on each call.
        g_Store.loaded = true;
        g_Store.dataDir = dir;
        std::string error;
        if (!LocalNotifications::ReadStore(dir, g_Store.channels, g_Store.notifications, &error)) {
            Log::Warning("LocalNotifications: " + error + "; starting with no notifications.");
            g_Store.channels.clear();
            g_Store.notifications.clear();
        }
    }
    return g_Store;
}

Json ToJson(const LocalNotifications::Channel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", static_cast<int>(c.importance)}};
}

// Serves as both the file entry and the body of the schedule event. ReadStore takes the time from
// fireTicks only; fireTime is the same moment in readable form, so editing it in the file changes
// nothing.
Json ToJson(const LocalNotifications::Notification& n) {
    return {{"id", n.id},
            {"channel", n.channel},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"fireTicks", n.fireTime},
            {"fireTime", LocalNotifications::FormatTicks(n.fireTime)}};
}

// Writes the whole store each time. A failed write is only logged: the change stays in memory and
// is tried again with the next save.
void Save(const Store& store) {
    Json channels = Json::array();
    for (const auto& c : store.channels)
        channels.push_back(ToJson(c));
    Json notifications = Json::array();
    for (const auto& n : store.notifications)
        notifications.push_back(ToJson(n));
    const Json doc = {
        {"version", 1}, {"channels", std::move(channels)}, {"notifications", std::move(notifications)}};
    std::string error;
    if (!FileUtil::WriteAtomic(StorePath(store.dataDir), doc.dump(2) + "\n", &error))
        Log::Warning("LocalNotifications: cannot save the notifications (" + error + ").");
}

const char* StatusName(LocalNotifications::Status s) {
    switch (s) {
    case LocalNotifications::Status::Scheduled:
        return "scheduled";
    case LocalNotifications::Status::Delivered:
        return "delivered";
    case LocalNotifications::Status::Unknown:
        break;
    }
    return "none";
}

// A missing key gives an empty string, but a value of another type throws, which ReadStore catches
// and reports as damage.
std::string ReadString(const nlohmann::json& j, const char* key) {
    if (!j.contains(key))
        return {};
    return j.at(key).get<std::string>();
}

} // namespace

// An update overwrites the channel in place, so it keeps its position in Channels(); a new id goes
// to the end.
void LocalNotifications::RegisterChannel(const Channel& channel) {
    Store& store = Current();
    auto it = std::find_if(store.channels.begin(), store.channels.end(),
                           [&](const Channel& c) { return c.id == channel.id; });
    if (it != store.channels.end())
        *it = channel;
    else
        store.channels.push_back(channel);
    EventLog::Write("notifications", {{"action", "channel"},
                                      {"channel", channel.id},
                                      {"name", channel.name},
                                      {"description", channel.description},
                                      {"importance", static_cast<int>(channel.importance)}});
    Save(store);
}

std::optional<LocalNotifications::Channel> LocalNotifications::FindChannel(const std::string& id) {
    for (const Channel& c : Current().channels)
        if (c.id == id)
            return c;
    return std::nullopt;
}

std::vector<LocalNotifications::Channel> LocalNotifications::Channels() {
    return Current().channels;
}

// Builds the log record first, so a refused request is logged with its full content plus the
// reason. A refusal leaves the store and the file as they were.
bool LocalNotifications::Schedule(const Notification& notification) {
    Store& store = Current();
    Json record = {{"action", "schedule"}};
    record.update(ToJson(notification));
    if (!FindChannel(notification.channel)) {
        record["refused"] = "unknown channel";
        EventLog::Write("notifications", std::move(record));
        Log::Warning("LocalNotifications: channel '" + notification.channel +
                     "' is not registered; notification " + std::to_string(notification.id) +
                     " was not scheduled.");
        return false;
    }
    // Removing and appending moves a replaced notification to the end: with ids 1, 2, 3,
    // scheduling 1 again gives 2, 3, 1, the order All() returns.
    std::erase_if(store.notifications, [&](const Notification& n) { return n.id == notification.id; });
    store.notifications.push_back(notification);
    EventLog::Write("notifications", std::move(record));
    Save(store);
    return true;
}

LocalNotifications::Status LocalNotifications::GetStatus(int id) {
    const auto n = Find(id);
    if (!n)
        return Status::Unknown;
    // A fire time equal to the present tick already counts as delivered.
    return n->fireTime > WallClock::NowTicks() ? Status::Scheduled : Status::Delivered;
}

std::optional<LocalNotifications::Notification> LocalNotifications::Find(int id) {
    for (const Notification& n : Current().notifications)
        if (n.id == id)
            return n;
    return std::nullopt;
}

void LocalNotifications::Cancel(int id) {
    // Read before the removal, since afterwards the id would be unknown and the log could not tell
    // a scheduled notification from a delivered one. An unknown id is still logged, as "none", but
    // nothing is saved.
    const Status status = GetStatus(id);
    EventLog::Write("notifications", {{"action", "cancel"}, {"id", id}, {"status", StatusName(status)}});
    if (status == Status::Unknown)
        return;
    Store& store = Current();
    std::erase_if(store.notifications, [&](const Notification& n) { return n.id == id; });
    Save(store);
}

std::vector<LocalNotifications::Notification> LocalNotifications::All() {
    return Current().notifications;
}

bool LocalNotifications::ReadStore(const std::string& dataDir, std::vector<Channel>& channels,
                                   std::vector<Notification>& notifications, std::string* error) {
    channels.clear();
    notifications.clear();
    const std::string path = StorePath(dataDir);
    if (!FileUtil::Exists(path))
        return true;
    const auto text = FileUtil::ReadAll(path);
    // Empties both lists as well as setting the reason, so a file that breaks off halfway never
    // leaves the caller with part of its entries.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "'" + path + "' " + why;
        channels.clear();
        notifications.clear();
        return false;
    };
    if (!text)
        return fail("cannot be read");
    // The at() and get() calls below throw on a missing key or a wrong type; the catch turns that
    // into the same false result as the other failures.
    try {
        std::string why;
        const auto parsed = JsonReader::Parse(*text, &why);
        if (!parsed)
            return fail("is damaged: " + why);
        const nlohmann::json& doc = *parsed;
        if (!doc.is_object())
            return fail("is not a JSON object");
        if (doc.contains("channels"))
            for (const auto& c : doc.at("channels")) {
                Channel channel;
                channel.id = c.at("id").get<std::string>();
                channel.name = ReadString(c, "name");
                channel.description = ReadString(c, "description");
                const int importance = c.value("importance", static_cast<int>(Importance::Default));
                // Checked before the cast, so only 0 to 4 become an Importance. A single value
                // such as 5 fails the whole file, not just its channel.
                if (importance < 0 || importance > static_cast<int>(Importance::High))
                    return fail("has a channel importance out of range");
                channel.importance = static_cast<Importance>(importance);
                channels.push_back(std::move(channel));
            }
        if (doc.contains("notifications"))
            for (const auto& n : doc.at("notifications")) {
                Notification notification;
                // The id, channel and fireTicks are required and throw when absent; the texts and
                // icons may be missing.
                notification.id = n.at("id").get<int>();
                notification.channel = n.at("channel").get<std::string>();
                notification.title = ReadString(n, "title");
                notification.text = ReadString(n, "text");
                notification.smallIcon = ReadString(n, "smallIcon");
                notification.largeIcon = ReadString(n, "largeIcon");
                notification.fireTime = n.at("fireTicks").get<int64_t>();
                notifications.push_back(std::move(notification));
            }
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("is damaged: ") + e.what());
    }
    return true;
}

std::string LocalNotifications::FormatTicks(int64_t ticks) {
    // Negative ticks are treated as 0, giving "0001-01-01T00:00:00", and the divisions below never
    // see a negative number.
    ticks = std::max<int64_t>(ticks, 0);
    const int64_t secondsOfDay = (ticks % WallClock::TicksPerDay) / WallClock::TicksPerSecond;
    // Civil date from a day count (proleptic Gregorian); day 0 is 0001-01-01, 719162 days
    // before 1970-01-01.
    const int64_t z = ticks / WallClock::TicksPerDay - 719162 + 719468;
    // The calendar repeats every 400 years, or 146097 days; doe is the day within that cycle and
    // yoe the year within it, corrected for leap days.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. For z = 306, doy is 306 and mp is 1532 / 153 = 10, so day is
    // 306 - 306 + 1 = 1 and month is 10 - 9 = 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year that began in March, so they belong to the next calendar
    // year: yoe 0 becomes year 1 in the example.
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld",
                  static_cast<long long>(year), static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(secondsOfDay / 3600), static_cast<long long>(secondsOfDay / 60 % 60),
                  static_cast<long long>(secondsOfDay % 60));
    return buffer;
}

// Writes nothing, because each change was already passed to Save when it was made.
void LocalNotifications::Unload() {
    g_Store = Store{};
}

} // namespace pz
