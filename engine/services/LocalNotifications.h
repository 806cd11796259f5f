#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pz {

// The device's local notifications: channels, and notifications scheduled on them for a time of
// the wall clock. The device keeps them while the game is closed, so channels and notifications
// live in a small JSON file in the data folder (rewritten atomically on every change), which
// another process can read. Every request is written to the event log (type "notifications").
// The loaded state follows Application::PersistentDataPath. Main thread.
class LocalNotifications {
public:
    static constexpr const char* FileName = "notifications.json";

    enum class Importance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };
    enum class Status { Unknown, Scheduled, Delivered };

    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        Importance importance = Importance::Default;
        bool operator==(const Channel&) const = default;
    };

    struct Notification {
        int id = 0; // numeric identifier: at most one notification per id
        std::string channel;
        std::string title;
        std::string text;
        std::string smallIcon; // icon names; empty for none
        std::string largeIcon;
        int64_t fireTime = 0; // wall-clock ticks
        bool operator==(const Notification&) const = default;
    };

    // Adds the channel, or updates the one with the same id.
    static void RegisterChannel(const Channel& channel);
    static std::optional<Channel> FindChannel(const std::string& id);
    static std::vector<Channel> Channels();

    // Schedules the notification, replacing any with the same id. Refused (false, with a
    // warning) when its channel is not registered, as a device would drop it.
    static bool Schedule(const Notification& notification);
    // Scheduled while its fire time is ahead of the wall clock, delivered from then on, until
    // cancelled; Unknown for an id that is neither.
    static Status GetStatus(int id);
    static std::optional<Notification> Find(int id);
    // Removes the notification of that id, scheduled or delivered; nothing for an unknown id.
    static void Cancel(int id);
    // Every scheduled or delivered notification, in scheduling order.
    static std::vector<Notification> All();

    // Reads the file of a data folder without touching the loaded state. A missing file is an
    // empty store; false (with `error` set) when the file cannot be read or is damaged.
    static bool ReadStore(const std::string& dataDir, std::vector<Channel>& channels,
                          std::vector<Notification>& notifications, std::string* error = nullptr);
    // Local wall-clock ticks as "YYYY-MM-DDTHH:MM:SS".
    static std::string FormatTicks(int64_t ticks);
    // Forgets the loaded state: the next call reads the data folder again (a new process).
    static void Unload();
};

} // namespace pz
