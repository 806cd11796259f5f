#include "collector/BatchReader.h"

#include <nlohmann/json.hpp>

#include "collector/EventSchema.h"
#include "engine/core/JsonReader.h"

namespace pz::collector {

BatchReader::Result BatchReader::Read(const std::string& body, int64_t receivedMs) {
    Result result;
    auto refuse = [&](int status, std::string why) {
        result.Status = status;
        result.Error = std::move(why);
        result.Value = {};
        return result;
    };
    // Counted before parsing, so that a body of a million brackets costs one pass and no parser state.
    if (JsonReader::FindTooDeep(body, MaxDepth))
        return refuse(400, "nested deeper than " + std::to_string(MaxDepth));
    // The parser refuses ill-formed UTF-8 and lone surrogates inside strings; outside them any
    // byte that is not JSON is a syntax error.
    const nlohmann::json batch = nlohmann::json::parse(body, nullptr, false);
    if (batch.is_discarded())
        return refuse(400, "not valid JSON in UTF-8");
    if (!batch.is_object() || batch.size() != 1 || !batch.contains("events") || !batch["events"].is_array())
        return refuse(400, "not an object {\"events\": [...]}");
    const auto& events = batch["events"];
    if (events.size() > MaxEvents)
        return refuse(413, "more than " + std::to_string(MaxEvents) + " events");
    for (const auto& event : events) {
        auto checked = EventSchema::Check(event, receivedMs);
        if (auto* ok = std::get_if<StoredEvent>(&checked)) {
            result.Value.Events.push_back(std::move(*ok));
        } else {
            RejectedEvent bad;
            bad.Body = event.dump();
            bad.Key = EventSchema::RejectKey(event, bad.Body);
            bad.ReceivedMs = receivedMs;
            bad.Reason = std::get<std::string>(checked);
            result.Value.Rejected.push_back(std::move(bad));
        }
    }
    return result;
}

} // namespace pz::collector
