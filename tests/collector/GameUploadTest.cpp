// The real game uploads to the real collector: what the game logged as sent is what is stored.
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/collector/CollectorFixture.h"
#include "tests/support/GameProcess.h"

namespace pz::test {
namespace {
using Json = nlohmann::json;

class CollectorGameUpload : public CollectorFixture {};

// The events of an event log that the services queue for the collector, without the log's own
// fields. The attribution service's start is logged but never sent.
std::vector<Json> SentEvents(const std::filesystem::path& log) {
    std::vector<Json> sent;
    for (Json line : ReadEventLog(log)) {
        const std::string service = line.value("service", "");
        if (line.value("type", "") != "services" ||
            (service != "gameanalytics" && service != "attribution") ||
            (service == "attribution" && line.value("request", "") == "start"))
            continue;
        for (const char* key : {"frame", "time", "real", "type"})
            line.erase(key);
        sent.push_back(line);
    }
    return sent;
}

TEST_F(CollectorGameUpload, WhatTheGameSentIsStoredOnceAcrossTwoRuns) {
    CollectorProcess& server = StartServer();
    const auto data = m_Dir / "data";
    std::filesystem::create_directories(data);
    const std::string common =
        "--headless --data-dir " + data.string() + " --collector " + server.Url() + " ";
    RunPawzolla(common + "--input " PAWZOLLA_SOURCE_DIR "/tests/scenarios/first-time.input --events " +
                (m_Dir / "run1.jsonl").string());
    RunPawzolla(common + "--seconds 5 --events " + (m_Dir / "run2.jsonl").string());

    std::vector<Json> logged = SentEvents(m_Dir / "run1.jsonl");
    const std::vector<Json> second = SentEvents(m_Dir / "run2.jsonl");
    logged.insert(logged.end(), second.begin(), second.end());
    ASSERT_GT(logged.size(), 10u);

    // Stored, in the order the game made them (each run is a session of its own); then what the
    // game had not sent yet when it stopped, which stays in its queue for the next run.
    std::vector<Json> arrived;
    for (const std::string& body :
         Store().Column("SELECT body FROM events e ORDER BY (SELECT MIN(received_ms) FROM events f WHERE "
                        "f.session = e.session), "
                        "seq"))
        arrived.push_back(Json::parse(body));
    std::ifstream queue(data / "event-queue.jsonl");
    for (std::string line; std::getline(queue, line);)
        arrived.push_back(Json::parse(line));
    EXPECT_EQ(Store().Rejected(), 0u) << Store().Column("SELECT reason FROM rejected").at(0);
    // One installation: both runs carry the player id kept in the data folder.
    std::set<std::string> ids, players;
    for (Json& e : arrived) {
        EXPECT_TRUE(ids.insert(e["id"].get<std::string>()).second) << "stored and still queued: " << e;
        players.insert(e.value("player", ""));
        e.erase("id");
        e.erase("player");
    }
    EXPECT_EQ(players, (std::set<std::string>{Store().Column("SELECT DISTINCT player FROM events").at(0)}));
    EXPECT_EQ(players.begin()->size(), 16u);
    EXPECT_EQ(Store().Column("SELECT DISTINCT session FROM events").size(), 2u);
    EXPECT_EQ(arrived, logged);
    EXPECT_EQ(server.Stop(), 0);
}

} // namespace
} // namespace pz::test
