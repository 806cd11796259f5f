/*
 * Prints the notifications stored in a data folder as a table: the folder is checked first, then
 * the store is read, sorted by fire time and written one row per entry. Errors go to the log and
 * return 1, so the output stream carries only the table or the line saying that nothing is
 * pending. The channels are read along with the notifications but not printed.
 */
#include "game/meta/NotificationsCommand.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/LocalNotifications.h"

namespace pz {
namespace {
// One notification per line: tabs and line breaks inside a field would split it.
std::string Field(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}
} // namespace

int ListNotifications(const std::string& dataDir, std::ostream& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(dataDir, ec);
    if (!fs::is_directory(status)) {
        // A missing path may leave ec set as well, so it is told apart by its file type and reads
        // as "does not exist"; the system's message is kept for other failures, such as denied
        // access.
        const std::string why = ec && status.type() != fs::file_type::not_found ? ec.message()
                                : fs::exists(status)                            ? "is not a folder"
                                                                                : "does not exist";
        Log::Error("notifications: data folder '" + dataDir + "' " + why + ".");
        return 1;
    }
    std::vector<LocalNotifications::Channel> channels;
    std::vector<LocalNotifications::Notification> notifications;
    std::string error;
    if (!LocalNotifications::ReadStore(dataDir, channels, notifications, &error)) {
        Log::Error("notifications: " + error + ".");
        return 1;
    }
    if (notifications.empty()) {
        out << "No pending notifications.\n";
        return 0;
    }
    // A stable sort keeps notifications due at the same tick in the order the store gave them.
    std::stable_sort(notifications.begin(), notifications.end(),
                     [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    out << "channel\tid\tfire time\ttitle\ttext\ticon\tlarge icon\n";
    for (const auto& n : notifications)
        out << Field(n.channel) << '\t' << n.id << '\t' << LocalNotifications::FormatTicks(n.fireTime) << '\t'
            << Field(n.title) << '\t' << Field(n.text) << '\t' << Field(n.smallIcon) << '\t'
            << Field(n.largeIcon) << '\n';
    return 0;
}

} // namespace pz
