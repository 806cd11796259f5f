#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace pz {

// The game's local notifications over the device layer: one channel per notification id, and
// at most one pending notification per id (scheduling an id again replaces it). Main thread.
class PushNotification {
public:
    // A span of 100-nanosecond ticks, the unit of the wall clock.
    using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

    // Registers one channel per id: "Default Channel", "Generic notifications", high importance.
    static void Initialize(const std::vector<std::string>& ids);
    // Schedules a notification on channel `id`, due `delay` from now on the wall clock,
    // replacing any scheduled or delivered one of that id.
    static void Send(const std::string& id, const std::string& title, const std::string& text, TimeSpan delay,
                     const std::string& icon = "", const std::string& largeIcon = "");
    // Sends the settings entry with that id; an unknown id (or no settings) sends nothing.
    static void Send(const std::string& id, TimeSpan delay);
    // Cancels the notification of that id, scheduled or delivered.
    static void RemoveNotification(const std::string& id);
    // The numeric notification identifier of an id: FNV-1a, stable across runs and builds.
    static int StringToHash(const std::string& id);
    // "[-][d.]hh:mm:ss[.fffffff]", as the debug line prints a delay.
    static std::string FormatDelay(TimeSpan delay);
};

} // namespace pz
