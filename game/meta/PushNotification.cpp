/*
 * Schedules and cancels local notifications under string ids. StringToHash turns an id into the
 * integer the notification layer works with, so sending and removing must both go through it to
 * reach the same notification. The short Send looks up title, text and icons in the game settings
 * and passes them to the full one, which replaces a notification still known under that id.
 */
#include "game/meta/PushNotification.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/LocalNotifications.h"
#include "game/data/GameSettings.h"

namespace pz {

void PushNotification::Initialize(const std::vector<std::string>& ids) {
    for (const std::string& id : ids)
        LocalNotifications::RegisterChannel(
            {id, "Default Channel", "Generic notifications", LocalNotifications::Importance::High});
}

void PushNotification::Send(const std::string& id, const std::string& title, const std::string& text,
                            TimeSpan delay, const std::string& icon, const std::string& largeIcon) {
    Log::Info("Scheduling push notification " + id + " (" + title + "/" + text + ") in " +
              FormatDelay(delay));
    // Cancelled first, so sending an id again moves its notification instead of leaving the
    // earlier one beside it.
    RemoveNotification(id);
    LocalNotifications::Schedule(
        {StringToHash(id), id, title, text, icon, largeIcon, WallClock::NowTicks() + delay.count()});
}

// Without settings, or with an id they do not list, nothing is scheduled and nothing is logged.
void PushNotification::Send(const std::string& id, TimeSpan delay) {
    const GameSettings* settings = GameSettings::Instance();
    if (!settings)
        return;
    for (const auto& entry : settings->PushNotifications.Entries)
        if (entry.id == id) {
            Send(entry.id, entry.title, entry.text, delay, entry.icon, entry.largeIcon);
            return;
        }
}

void PushNotification::RemoveNotification(const std::string& id) {
    const int hash = StringToHash(id);
    if (LocalNotifications::GetStatus(hash) != LocalNotifications::Status::Unknown)
        LocalNotifications::Cancel(hash);
}

// 32-bit FNV-1a over the bytes of the id. The result depends on nothing but the id, so a later run
// can still cancel what an earlier one scheduled; changing the hash would break that link. Bytes
// are read as unsigned, so non-ASCII ids hash alike whether char is signed or not.
int PushNotification::StringToHash(const std::string& id) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : id) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Hashes in the upper half of the unsigned range come out negative, so a negative number is a
    // valid id.
    return static_cast<int>(hash);
}

// Writes an optional sign and day count, then hours, minutes and seconds. A delay of 90061 seconds
// gives 1.01:01:01, and minus 90 seconds gives -00:01:30.
std::string PushNotification::FormatDelay(TimeSpan delay) {
    const bool negative = delay.count() < 0;
    // Magnitude in unsigned arithmetic: the most negative span has no positive counterpart.
    const uint64_t ticks =
        negative ? 0 - static_cast<uint64_t>(delay.count()) : static_cast<uint64_t>(delay.count());
    const uint64_t perSecond = static_cast<uint64_t>(WallClock::TicksPerSecond);
    const uint64_t totalSeconds = ticks / perSecond;
    const uint64_t fraction = ticks % perSecond;
    const uint64_t days = totalSeconds / 86400;
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%s", negative ? "-" : "");
    if (days > 0)
        n += std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), "%llu.",
                           static_cast<unsigned long long>(days));
    n += std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), "%02llu:%02llu:%02llu",
                       static_cast<unsigned long long>(totalSeconds / 3600 % 24),
                       static_cast<unsigned long long>(totalSeconds / 60 % 60),
                       static_cast<unsigned long long>(totalSeconds % 60));
    // Zero padding keeps the fraction's place value: 5000 leftover ticks print as .0005000.
    if (fraction > 0)
        std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), ".%07llu",
                      static_cast<unsigned long long>(fraction));
    return buffer;
}

} // namespace pz
