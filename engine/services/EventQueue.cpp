#include "engine/services/EventQueue.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <unordered_set>

#include "engine/core/FileUtil.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/PersistentStorage.h"

namespace pz {
namespace {
// Ids must stay unique across restarts and reinstalls, or the collector would take a new event
// for a resend of an old one; a random prefix per process and a counter give that without
// touching the game's seeded generator.
std::string RandomPrefix() {
    std::random_device device;
    const uint64_t value = (uint64_t{device()} << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string IdOf(const std::string& line) {
    const auto object = JsonReader::Parse(line);
    if (!object || !object->is_object())
        return {};
    const auto it = object->find("id");
    if (it == object->end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return {};
    return it->get<std::string>();
}
} // namespace

EventQueue::EventQueue(std::string path) : EventQueue(std::move(path), Limits{}) {}

EventQueue::EventQueue(std::string path, Limits limits)
    : m_Path(std::move(path)), m_Limits(limits), m_IdPrefix(RandomPrefix()) {
    Load();
}

void EventQueue::Load() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(m_Path, ec))
        return;
    // Every set-aside copy is kept: ".corrupt", then ".corrupt-2", ".corrupt-3", ...
    const auto freeAside = [&] {
        std::string aside = m_Path + ".corrupt";
        for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
            aside = m_Path + ".corrupt-" + std::to_string(n);
        return aside;
    };
    const auto setAside = [&](const std::string& why) {
        const std::string aside = freeAside();
        std::error_code renameError;
        fs::rename(m_Path, aside, renameError);
        Log::Warning("Analytics queue: '" + m_Path + "' " + why + "; kept as '" + aside +
                     "', starting with an empty queue");
        m_Entries.clear();
    };
    const auto size = fs::file_size(m_Path, ec);
    if (!ec && size > m_Limits.MaxFileBytes) {
        setAside("is " + std::to_string(size) + " bytes, more than the " +
                 std::to_string(m_Limits.MaxFileBytes) + " a queue may hold");
        return;
    }
    std::string error;
    const auto text = FileUtil::ReadAll(m_Path, &error, m_Limits.MaxFileBytes);
    if (!text) {
        setAside("cannot be read (" + error + ")");
        return;
    }
    bool damagedTail = false;
    bool unterminated = false;
    size_t lineNumber = 0;
    size_t skipped = 0;
    size_t firstSkipped = 0;
    for (size_t start = 0; start < text->size();) {
        ++lineNumber;
        const size_t end = text->find('\n', start);
        const bool last = end == std::string::npos || end + 1 == text->size();
        const std::string line =
            text->substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text->size() : end + 1;
        std::string id = IdOf(line);
        // A whole event whose newline did not make it is kept; the rewrite below ends its line.
        if (end == std::string::npos)
            unterminated = true;
        if (id.empty()) {
            if (last) {
                damagedTail = true; // a write that a crash cut short
                break;
            }
            // One bad line costs that line only; the file as it was is kept below.
            if (skipped++ == 0)
                firstSkipped = lineNumber;
            continue;
        }
        m_Entries.push_back({std::move(id), line});
    }
    if (skipped > 0) {
        const std::string aside = freeAside();
        std::error_code copyError;
        fs::copy_file(m_Path, aside, fs::copy_options::none, copyError);
        Log::Warning("Analytics queue: '" + m_Path + "' has " + std::to_string(skipped) +
                     " damaged line(s), the first at line " + std::to_string(firstSkipped) +
                     "; they are skipped" +
                     (copyError ? " (the file could not be copied aside: " + copyError.message() + ")"
                                : ", the file as it was is kept as '" + aside + "'"));
    }
    m_LinesInFile = m_Entries.size();
    if (damagedTail)
        Log::Info("Analytics queue: dropped an unfinished last line of '" + m_Path + "'");
    const bool overCap = m_Entries.size() > m_Limits.MaxEvents;
    DropOldestOverCap();
    // The cut line must go before anything is appended behind it.
    if (damagedTail || unterminated || overCap || skipped > 0)
        Rewrite();
}

std::string EventQueue::Append(nlohmann::ordered_json event) {
    if (!event.is_object()) {
        Log::Warning("Analytics queue: an event must be a JSON object; not queued");
        return {};
    }
    std::lock_guard lock(m_Mutex);
    std::string id = m_IdPrefix + "-" + std::to_string(m_NextId++);
    nlohmann::ordered_json line = {{"id", id}};
    for (auto& [key, value] : event.items())
        if (key != "id")
            line[key] = std::move(value);
    std::string text = line.dump();
    if (text.size() > m_Limits.MaxEventBytes) {
        Log::Warning("Analytics queue: an event of " + std::to_string(text.size()) +
                     " bytes is larger than " + std::to_string(m_Limits.MaxEventBytes) + "; not queued");
        return {};
    }
    m_Entries.push_back({id, text});
    if (m_Entries.size() > m_Limits.MaxEvents) {
        DropOldestOverCap();
        // The file keeps the dropped lines for a while; rewriting on every event of a full
        // queue would copy the whole file each time.
        if (m_LinesInFile >= m_Limits.MaxEvents + m_Limits.MaxEvents / 4) {
            Rewrite();
            return id;
        }
    }
    if (AppendLine(text))
        ++m_LinesInFile;
    return id;
}

void EventQueue::DropOldestOverCap() {
    if (m_Entries.size() <= m_Limits.MaxEvents) {
        m_Full = false;
        return;
    }
    const size_t excess = m_Entries.size() - m_Limits.MaxEvents;
    m_Entries.erase(m_Entries.begin(), m_Entries.begin() + static_cast<std::ptrdiff_t>(excess));
    m_Dropped += excess;
    if (!m_Full)
        Log::Warning("Analytics queue: full (" + std::to_string(m_Limits.MaxEvents) +
                     " events waiting for the collector); dropping the oldest");
    m_Full = true;
}

std::vector<EventQueue::Entry> EventQueue::Front(size_t max) const {
    std::lock_guard lock(m_Mutex);
    const size_t n = std::min(max, m_Entries.size());
    return {m_Entries.begin(), m_Entries.begin() + static_cast<std::ptrdiff_t>(n)};
}

void EventQueue::Remove(const std::vector<std::string>& ids) {
    if (ids.empty())
        return;
    const std::unordered_set<std::string> gone(ids.begin(), ids.end());
    std::lock_guard lock(m_Mutex);
    const size_t before = m_Entries.size();
    std::erase_if(m_Entries, [&](const Entry& e) { return gone.count(e.Id) != 0; });
    if (m_Entries.size() == before)
        return;
    if (m_Entries.size() < m_Limits.MaxEvents)
        m_Full = false;
    Rewrite();
}

size_t EventQueue::Size() const {
    std::lock_guard lock(m_Mutex);
    return m_Entries.size();
}

uint64_t EventQueue::Dropped() const {
    std::lock_guard lock(m_Mutex);
    return m_Dropped;
}

bool EventQueue::Rewrite() {
    std::string text;
    for (const auto& e : m_Entries) {
        text += e.Line;
        text += '\n';
    }
    std::string error;
    if (!FileUtil::WriteAtomic(m_Path, text, &error)) {
        if (!m_WriteFailing)
            Log::Warning("Analytics queue: cannot write '" + m_Path + "' (" + error +
                         "); events are kept in memory until a write succeeds");
        m_WriteFailing = true;
        return false;
    }
    m_WriteFailing = false;
    m_LinesInFile = m_Entries.size();
    return true;
}

bool EventQueue::AppendLine(const std::string& line) {
    // After a failed write the file may lack lines the memory has: bring it level first.
    if (m_WriteFailing)
        return Rewrite();
    std::FILE* f = std::fopen(m_Path.c_str(), "a");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
        ok = std::fflush(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    // A rewrite is kept through FileUtil::WriteAtomic; an appended line must be kept as well
    // where the data folder is only a copy in memory (the browser).
    if (ok)
        PersistentStorage::Flush();
    if (!ok) {
        if (!m_WriteFailing)
            Log::Warning("Analytics queue: cannot append to '" + m_Path +
                         "'; events are kept in memory until a write succeeds");
        m_WriteFailing = true;
    }
    return ok;
}

} // namespace pz
