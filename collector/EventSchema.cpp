/*
 * Decides whether one JSON event is stored or refused, and under which key a refused one is kept.
 * Check splits the id, looks up the service and request in a fixed table, then runs each listed
 * field through CheckField, which validates it and copies some kinds into the StoredEvent. Rules
 * that span fields come last, once each field is known to be well-formed. RejectKey uses the same
 * id test as Check, so an event refused for another reason keeps its own id as key. The request
 * table is built once and then only read.
 */
#include "collector/EventSchema.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace pz::collector {
namespace {
// "Time:Level_0012" gives a design event level 12. When the rest is not a level name the event is
// still stored, just without a level.
constexpr const char* kTimePrefix = "Time:";
using Json = nlohmann::json;

// An id is "<prefix>-<counter>": a prefix of letters and digits, then a decimal counter.
bool SplitId(const std::string& id, std::string& session, int64_t& seq) {
    if (id.empty() || id.size() > EventSchema::MaxIdLength)
        return false;
    const size_t dash = id.rfind('-');
    // Rejects an empty prefix or counter. Eighteen digits at most keep the sum below within
    // int64_t, whose maximum has nineteen.
    if (dash == std::string::npos || dash == 0 || dash + 1 == id.size() || id.size() - dash - 1 > 18)
        return false;
    // Searching for the last dash does not admit earlier ones: "a-b-7" leaves the prefix "a-b",
    // whose dash fails here.
    for (size_t i = 0; i < dash; ++i) {
        const char c = id[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    int64_t n = 0;
    for (size_t i = dash + 1; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9')
            return false;
        n = n * 10 + (id[i] - '0');
    }
    // Outputs are set only once the whole id has passed. "ab12-0042" gives session "ab12" and seq
    // 42; the id itself keeps its zeros, so "ab12-42" is a different id with the same seq.
    session = id.substr(0, dash);
    seq = n;
    return true;
}

// The fields of one request: each name with its kind.
enum class Kind { Text, Bool, Level, Score, Value, Params, Player };
struct Field {
    const char* Name;
    Kind Type;
    bool Optional = false;
};

// The limit counts bytes, not characters, so text outside ASCII reaches it sooner.
std::string CheckText(const Json& v) {
    if (!v.is_string())
        return "is not a string";
    const auto& s = v.get_ref<const std::string&>();
    if (s.empty() || s.size() > EventSchema::MaxTextLength)
        return "must be 1 to " + std::to_string(EventSchema::MaxTextLength) + " bytes";
    return {};
}

// Reads a field into `out`; the reason it is wrong, empty when it is right.
std::string CheckField(const Field& f, const Json& v, StoredEvent& out) {
    // Player, Level, Score and Value are copied to `out`; Text, Bool and Params are only checked,
    // and their content is kept in the event's Body.
    switch (f.Type) {
    case Kind::Text:
        return CheckText(v);
    case Kind::Player:
        // Uppercase digits are refused, so one player id has one spelling.
        if (!v.is_string() || v.get_ref<const std::string&>().size() != 16 ||
            v.get_ref<const std::string&>().find_first_not_of("0123456789abcdef") != std::string::npos)
            return "is not 16 hexadecimal digits";
        out.Player = v.get<std::string>();
        return {};
    case Kind::Bool:
        return v.is_boolean() ? std::string() : "is not true or false";
    case Kind::Level: {
        if (!v.is_string())
            return "is not a level name";
        const std::optional<int64_t> level = EventSchema::LevelNumber(v.get_ref<const std::string&>());
        if (!level)
            return "is not a level name Level_NNNN (0 to " + std::to_string(EventSchema::MaxLevel) + ")";
        out.Level = level;
        return {};
    }
    case Kind::Score:
        // The parser holds non-negative integers as unsigned. They are compared as such because a
        // value above the int64_t range would wrap when read as signed: 2^64 - 1 would become -1.
        // A number written as 5.0 is a float and is refused.
        if (!v.is_number_integer() ||
            (v.is_number_unsigned() ? v.get<uint64_t>() > EventSchema::MaxScore
                                    : v.get<int64_t>() < 0 || v.get<int64_t>() > EventSchema::MaxScore))
            return "is not a whole number from 0 to " + std::to_string(EventSchema::MaxScore);
        out.Score = v.get<int64_t>();
        return {};
    case Kind::Value: {
        if (!v.is_number())
            return "is not a number";
        const double d = v.get<double>();
        // The bound applies to both signs and includes the limit itself.
        if (!std::isfinite(d) || std::fabs(d) > EventSchema::MaxValue)
            return "is out of range";
        out.Value = d;
        return {};
    }
    case Kind::Params: {
        if (!v.is_object())
            return "is not an object";
        if (v.size() > EventSchema::MaxParams)
            return "has more than " + std::to_string(EventSchema::MaxParams) + " entries";
        // A key must not be empty, but its value may be.
        for (const auto& [key, item] : v.items()) {
            if (key.empty() || key.size() > EventSchema::MaxTextLength)
                return "has a key of the wrong length";
            if (!item.is_string() || item.get_ref<const std::string&>().size() > EventSchema::MaxTextLength)
                return "entry \"" + key + "\" is not a string of at most " +
                       std::to_string(EventSchema::MaxTextLength) + " bytes";
        }
        return {};
    }
    }
    return "has an unknown kind";
}

struct Request {
    const char* Service;
    const char* Name;
    std::vector<Field> Fields;
    const char* NameField; // which field becomes the stored name, if any
};

// The list is a function-local static, initialised once even when several threads arrive together.
// It is never changed, so a pointer to one of its entries stays valid.
const std::vector<Request>& Requests() {
    static const std::vector<Request> requests = {
        {"gameanalytics", "initialize", {{"keyed", Kind::Bool}}, nullptr},
        {"gameanalytics", "design", {{"event", Kind::Text}, {"value", Kind::Value, true}}, "event"},
        {"gameanalytics",
         "progression",
         {{"status", Kind::Text}, {"level", Kind::Level}, {"score", Kind::Score, true}},
         "status"},
        {"gameanalytics",
         "ad",
         {{"action", Kind::Text}, {"adType", Kind::Text}, {"network", Kind::Text}, {"placement", Kind::Text}},
         "action"},
        {"attribution", "event", {{"event", Kind::Text}, {"params", Kind::Params}}, "event"},
    };
    return requests;
}
} // namespace

std::optional<int64_t> EventSchema::LevelNumber(const std::string& name) {
    const std::string prefix = "Level_";
    // One to four digits must follow the prefix: "Level_7" gives 7 and "Level_9999" gives the
    // maximum, while "Level_" and "Level_10000" give nothing. This also keeps the conversion below
    // in range.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 4 || name.rfind(prefix, 0) != 0)
        return std::nullopt;
    const std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(digits);
}

// Returns at the first problem, so the reason names one fault even when there are several. The
// event's strings must be valid UTF-8, as dump at the end throws otherwise.
std::variant<StoredEvent, std::string> EventSchema::Check(const Json& event, int64_t receivedMs) {
    if (!event.is_object())
        return std::string("not an object");
    StoredEvent out;
    out.ReceivedMs = receivedMs;
    const auto id = event.find("id");
    // The type test has to come before get_ref, which throws on a value that is not a string.
    if (id == event.end() || !id->is_string() ||
        !SplitId(id->get_ref<const std::string&>(), out.Session, out.Seq))
        return std::string("no id of the form <prefix>-<counter>");
    out.Id = id->get<std::string>();
    const auto service = event.find("service");
    const auto request = event.find("request");
    if (service == event.end() || !service->is_string() || request == event.end() || !request->is_string())
        return std::string("no service and request");
    const Request* known = nullptr;
    for (const Request& r : Requests())
        if (*service == r.Service && *request == r.Name)
            known = &r;
    if (!known)
        return "unknown request " + service->get<std::string>().substr(0, MaxTextLength) + "/" +
               request->get<std::string>().substr(0, MaxTextLength);
    out.Service = known->Service;
    out.Request = known->Name;

    // Every request may carry the installation's player id.
    static const Field kPlayer = {"player", Kind::Player, true};
    size_t present = 3; // id, service, request
    // Runs one step past the table's fields; that extra step checks the optional player id.
    for (size_t i = 0; i <= known->Fields.size(); ++i) {
        const Field& f = i < known->Fields.size() ? known->Fields[i] : kPlayer;
        const auto it = event.find(f.Name);
        if (it == event.end()) {
            if (f.Optional)
                continue;
            return std::string("no \"") + f.Name + "\"";
        }
        // Counts the fields found, for the size comparison after the loop.
        ++present;
        if (std::string why = CheckField(f, *it, out); !why.empty())
            return std::string("\"") + f.Name + "\" " + why;
    }
    // Keys are unique in an object: more of them than were found means one is unexpected.
    if (event.size() != present) {
        // An "initialize" event with "keyed" has 4 keys; a fifth that is not "player" lands here
        // and is named in the reason.
        for (const auto& [key, value] : event.items()) {
            bool knownKey = key == "id" || key == "service" || key == "request" || key == kPlayer.Name;
            for (const Field& f : known->Fields)
                knownKey = knownKey || key == f.Name;
            if (!knownKey)
                return "unexpected field \"" + key.substr(0, MaxTextLength) + "\"";
        }
    }
    // The name fields in the table are all required Text fields, so by now the key exists and
    // holds a string.
    if (known->NameField)
        out.Name = event[known->NameField].get<std::string>();
    // The time a level took comes as a design event named after the level.
    if (out.Request == "design" && out.Name.rfind(kTimePrefix, 0) == 0)
        out.Level = LevelNumber(out.Name.substr(std::strlen(kTimePrefix)));
    if (out.Request == "progression") {
        if (out.Name != "start" && out.Name != "complete" && out.Name != "fail")
            return std::string("\"status\" is not start, complete or fail");
        // The two sides are equal in exactly the two wrong cases: a start with a score (true,
        // true) and a complete or fail without one (false, false).
        if ((out.Name == "start") == out.Score.has_value())
            return std::string(out.Name == "start" ? "a start carries no score" : "no \"score\"");
    }
    // Stores the event written anew, without the sender's spacing and with keys in sorted order.
    out.Body = event.dump();
    return out;
}

std::string EventSchema::RejectKey(const Json& event, const std::string& body) {
    if (event.is_object()) {
        const auto id = event.find("id");
        std::string session;
        int64_t seq = 0;
        if (id != event.end() && id->is_string() && SplitId(id->get_ref<const std::string&>(), session, seq))
            return id->get<std::string>();
    }
    // FNV-1a: stable across builds and machines, unlike std::hash.
    uint64_t h = 14695981039346656037ull;
    // Reading bytes as unsigned matters: a signed char above 0x7f would extend its sign into the
    // upper bits and change the hash. The multiplication is meant to wrap at 64 bits.
    for (unsigned char c : body) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[24];
    // Sign, sixteen digits and terminator take 18 of the 24 bytes. No valid id starts with "#", so
    // a hash key cannot equal one.
    std::snprintf(text, sizeof text, "#%016llx", static_cast<unsigned long long>(h));
    return text;
}

} // namespace pz::collector
