// The collector on a ClickHouse server of the test's own: ids kept once by the table engine, an
// outage of ClickHouse answered 503 and outlived, the report read back with FINAL.
#include <ctime>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/collector/Batches.h"
#include "tests/collector/ClickHouseProcess.h"
#include "tests/collector/CollectorFixture.h"
#include "tests/support/GameProcess.h"

namespace pz::test {
namespace {
using Json = nlohmann::json;

class CollectorClickHouse : public CollectorFixture {
protected:
    void SetUp() override {
        if (!ClickHouseProcess::Installed())
            GTEST_SKIP() << ClickHouseProcess::Binary
                         << " is not installed; scripts/install-deps.sh --test installs clickhouse-server";
        CollectorFixture::SetUp();
        m_ClickHouse = std::make_unique<ClickHouseProcess>(m_Dir / "clickhouse");
        ASSERT_TRUE(m_ClickHouse->Start()) << m_ClickHouse->Output();
        m_Server = std::make_unique<CollectorProcess>(
            CollectorProcess::Options{m_ClickHouse->StoreUrl("studio"), {}, {}});
        ASSERT_TRUE(m_Server->Start()) << m_Server->Output();
    }
    void TearDown() override {
        m_Server.reset();
        if (m_ClickHouse)
            m_ClickHouse->Stop();
    }
    // One number from ClickHouse.
    long Number(const std::string& sql) const {
        httplib::Client client("127.0.0.1", m_ClickHouse->HttpPort());
        const auto r = client.Post("/", sql, "text/plain");
        EXPECT_TRUE(r && r->status == 200) << sql << ": " << (r ? r->body : "no answer");
        return r && r->status == 200 ? std::stol(r->body) : -1;
    }

    std::unique_ptr<ClickHouseProcess> m_ClickHouse;
};

TEST_F(CollectorClickHouse, KeepsEachIdOnceAcrossResendsAndACollectorKilledAndStartedAgain) {
    Json events = Json::array();
    for (int i = 1; i <= 40; ++i)
        events.push_back(DesignEvent("c1", i));
    events.push_back(ProgressionEvent("c1", 41, "start", 2));
    events.push_back(ProgressionEvent("c1", 42, "complete", 2));
    // Its reason quotes the request cut at 256 bytes, in the middle of a three-byte letter.
    std::string euros;
    for (int i = 0; i < 100; ++i)
        euros += "\u20ac";
    events.push_back({{"id", "c1-43"}, {"service", "gameanalytics"}, {"request", euros}});
    const std::string body = Json({{"events", events}}).dump();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto r = Post(body);
        ASSERT_EQ(Status(r), 200) << (r ? r->body : "");
        EXPECT_EQ(Json::parse(r->body)["accepted"], 43);
    }
    m_Server->Kill();
    ASSERT_TRUE(m_Server->Start()) << m_Server->Output();
    ASSERT_EQ(Status(Post(body)), 200);
    // Overlapping, with other events under the ids of the two progression events: 7 new, and the
    // first event under an id stays, as in the embedded store.
    ASSERT_EQ(Status(Post(DesignBatch("c1", 30, 20))), 200);
    EXPECT_EQ(Number("SELECT count() FROM studio.events FINAL"), 49);
    EXPECT_EQ(Number("SELECT uniqExact(id) FROM studio.events"), 49);
    EXPECT_EQ(Number("SELECT count() FROM studio.rejected FINAL"), 1);
    // Partitioned by the day of arrival.
    const time_t now = std::time(nullptr);
    std::tm day{};
    gmtime_r(&now, &day);
    char today[16];
    std::strftime(today, sizeof today, "%Y%m%d", &day);
    EXPECT_EQ(Number("SELECT uniqExact(partition_id) FROM system.parts WHERE database = 'studio' AND "
                     "table = 'events' AND active"),
              1);
    EXPECT_GT(
        Number("SELECT count() FROM system.parts WHERE database = 'studio' AND table = 'events' AND active "
               "AND partition_id = '" +
               std::string(today) + "'"),
        0);

    std::string report;
    EXPECT_EQ(RunBounded(CollectorProcess::Binary() + " report --store " + m_ClickHouse->StoreUrl("studio"),
                         &report),
              0)
        << report;
    EXPECT_NE(report.find("1 players, 49 events, 1 kept aside"), std::string::npos) << report;
}

TEST_F(CollectorClickHouse, AnOutageOfClickHouseIsAnswered503UntilItIsBack) {
    ASSERT_EQ(Status(Post(DesignBatch("c2", 1, 50))), 200);
    ASSERT_EQ(m_ClickHouse->Stop(), 0);
    const auto down = Post(DesignBatch("c2", 51, 50));
    EXPECT_EQ(Status(down), 503) << (down ? down->body : "no answer");
    ASSERT_TRUE(m_ClickHouse->Start()) << m_ClickHouse->Output();
    ASSERT_EQ(Status(Post(DesignBatch("c2", 51, 50))), 200);
    EXPECT_EQ(Number("SELECT count() FROM studio.events FINAL"), 100);
    EXPECT_TRUE(m_Server->WaitForOutput("stores batches again")) << m_Server->Output();
}

} // namespace
} // namespace pz::test
