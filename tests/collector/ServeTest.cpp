// The server on the loopback: what it acknowledges, what it refuses and what it keeps aside.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/collector/Batches.h"
#include "tests/collector/CollectorFixture.h"
#include "tests/support/GameProcess.h"

namespace pz::test {
namespace {
using Json = nlohmann::json;

class CollectorServe : public CollectorFixture {};

TEST_F(CollectorServe, AcknowledgesABatchOnceStoredAndKeepsEachIdOnceWhenItIsSentAgain) {
    StartServer();
    const std::string batch = DesignBatch("5f0c2a9e81d4b37a", 1, 50);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto r = Post(batch);
        ASSERT_EQ(Status(r), 200);
        // A resend is answered with the full count, or the game would keep it forever.
        EXPECT_EQ(Json::parse(r->body), Json({{"accepted", 50}}));
    }
    // Overlapping the first batch: the new half is added, the old half stays once.
    ASSERT_EQ(Status(Post(DesignBatch("5f0c2a9e81d4b37a", 26, 50))), 200);
    EXPECT_EQ(Store().Events(), 75u);
    // Event 7 was sent three times and lies outside the overlap, which begins at 26. Its stored
    // text must equal the event's own serialisation.
    EXPECT_EQ(Store().Column("SELECT body FROM events WHERE id = '5f0c2a9e81d4b37a-7'").at(0),
              DesignEvent("5f0c2a9e81d4b37a", 7).dump());
    EXPECT_EQ(m_Server->Stop(), 0);
}

// Each case begins with a good event, so "nothing stored" shows that the body was refused whole.
TEST_F(CollectorServe, RefusesBadBodiesWholeAndStoresNothingOfThem) {
    StartServer({"--max-body", "65536"});
    const std::string good = DesignEvent("aa", 1).dump();
    // Ends in a comma inside an open array, so a case adds its bad element and closes the
    // brackets. Sent as it stands, it is the body cut short.
    const std::string head = "{\"events\":[" + good + ",";
    // Sixty thousand brackets still fit under the cap of 65536 bytes, so the 400 comes from the
    // nesting and not from the size. A parser that recursed without a limit could run out of stack
    // here.
    std::string deep = head;
    for (int i = 0; i < 60000; ++i)
        deep += "[";
    std::string many = "{\"events\":[";
    // One element over a thousand, yet only about 3 KB, so this 413 comes from the count and not
    // from the size.
    for (int i = 0; i < 1001; ++i)
        many += std::string(i ? "," : "") + "{}";
    many += "]}";
    // Most cases break one thing only. The bytes C0 AF are a two-byte form of a slash, which UTF-8
    // forbids; 1e400 overflows a double, whose largest value is about 1.8e308; the 70000 spaces
    // are legal JSON whitespace, so that body fails on size alone.
    const struct {
        const char* Name;
        std::string Body;
        int Status;
    } cases[] = {
        {"cut short", head, 400},
        {"not JSON at all", "events=1", 400},
        {"empty", "", 400},
        {"ill-formed UTF-8 in a string", head + "{\"id\":\"a\xff\xfe-1\"}]}", 400},
        {"overlong UTF-8", head + "{\"id\":\"\xc0\xaf\"}]}", 400},
        {"a lone surrogate escape", head + "{\"id\":\"\\ud800\"}]}", 400},
        {"a number beyond a double", head + "1e400]}", 400},
        {"nested sixty thousand deep", deep, 400},
        {"nested just past the limit", head + std::string(16, '[') + std::string(16, ']') + "]}", 400},
        {"not an object", "[" + good + "]", 400},
        {"events not an array", "{\"events\":" + good + "}", 400},
        {"a second top-level key", "{\"events\":[" + good + "],\"more\":1}", 400},
        {"trailing garbage", "{\"events\":[" + good + "]} x", 400},
        {"more than a thousand events", many, 413},
        {"over the size cap", head + std::string(70000, ' ') + good + "]}", 413},
    };
    for (const auto& c : cases) {
        const auto r = Post(c.Body);
        EXPECT_EQ(Status(r), c.Status) << c.Name << ": " << (r ? r->body : "no answer");
        // Parsing without exceptions gives a discarded value when the answer is not JSON. It
        // contains no key, so the case fails with its name instead of throwing out of the loop.
        if (r && c.Status == 400)
            EXPECT_TRUE(Json::parse(r->body, nullptr, false).contains("error")) << c.Name << ": " << r->body;
    }
    EXPECT_EQ(Store().Events(), 0u);
    // A body refused whole leaves no trace among the rejected events either. Those are for bad
    // events inside a well-formed batch.
    EXPECT_EQ(Store().Rejected(), 0u);
    // Still serving, and nested as deep as allowed is fine.
    EXPECT_EQ(Status(Post("{\"events\":[" + good + "]}")), 200);
    EXPECT_EQ(m_Server->Stop(), 0);
}

TEST_F(CollectorServe, KeepsEventsOutsideTheSchemaAsideAndOutOfTheTables) {
    StartServer();
    // Starts from a valid failed attempt at level 3 and changes the given keys: null removes a
    // key, any other value replaces it or adds it. Setting only the status to start, for example,
    // keeps the score, which a start may not have. The casts to void give both branches of the
    // conditional one type.
    auto progression = [](Json changes) {
        Json e = ProgressionEvent("bb", 1, "fail", 3);
        for (const auto& [k, v] : changes.items())
            v.is_null() ? (void)e.erase(k) : (void)(e[k] = v);
        return e;
    };
    // Several limits are tried from just outside. 18446744073709551615 is the largest unsigned
    // 64-bit value and does not fit a signed one. The thirty-digit score is too long for any
    // 64-bit integer, so nlohmann reads it as a double and sends it in that form.
    const std::vector<std::pair<const char*, Json>> bad = {
        {"not an object", 42},
        {"no id", progression({{"id", nullptr}})},
        {"an id that is a number", progression({{"id", 7}})},
        {"an id without a counter", progression({{"id", "bb"}})},
        {"an id with a path in it", progression({{"id", "../etc-1"}})},
        {"an unknown service", progression({{"id", "bb-2"}, {"service", "crashes"}})},
        {"an unknown request", progression({{"id", "bb-3"}, {"request", "purchase"}})},
        {"a negative score", progression({{"id", "bb-4"}, {"score", -1}})},
        {"a huge score", progression({{"id", "bb-5"}, {"score", 18446744073709551615ull}})},
        {"a score beyond 64 bits",
         Json::parse(R"({"id":"bb-6","service":"gameanalytics","request":"progression",
            "status":"fail","level":"Level_0003","score":123456789012345678901234567890})")},
        {"a fractional score", progression({{"id", "bb-7"}, {"score", 1.5}})},
        {"a start with a score", progression({{"id", "bb-8"}, {"status", "start"}})},
        {"a complete without one", progression({{"id", "bb-9"}, {"status", "complete"}, {"score", nullptr}})},
        {"an unknown status", progression({{"id", "bb-10"}, {"status", "won"}})},
        {"a level that is no name", progression({{"id", "bb-11"}, {"level", "three"}})},
        {"a negative level", progression({{"id", "bb-12"}, {"level", "Level_-1"}})},
        {"a level beyond the range", progression({{"id", "bb-13"}, {"level", "Level_10000"}})},
        {"an extra field", progression({{"id", "bb-14"}, {"cheat", true}})},
        {"a value out of range", Json({{"id", "bb-15"},
                                       {"service", "gameanalytics"},
                                       {"request", "design"},
                                       {"event", "Coins"},
                                       {"value", -1e300}})},
        {"a name too long", Json({{"id", "bb-16"},
                                  {"service", "gameanalytics"},
                                  {"request", "design"},
                                  {"event", std::string(300, 'x')}})},
        {"params that are not strings", Json({{"id", "bb-17"},
                                              {"service", "attribution"},
                                              {"request", "event"},
                                              {"event", "af_x"},
                                              {"params", {{"af_revenue", 3}}}})},
        {"a nested object", Json({{"id", "bb-18"},
                                  {"service", "attribution"},
                                  {"request", "event"},
                                  {"event", "af_x"},
                                  {"params", {{"a", {{"b", {{"c", "d"}}}}}}}})},
    };
    // A good event stands before the bad ones and another after them, so a bad event that stopped
    // the rest of the batch would show as a missing bb-101.
    Json events = Json::array({ProgressionEvent("bb", 100, "start", 3)});
    for (const auto& [name, e] : bad)
        events.push_back(e);
    events.push_back(ProgressionEvent("bb", 101, "complete", 3));
    const std::string body = Json({{"events", events}}).dump();
    // The second round sends the same bytes again: neither the events nor the rejected ones may
    // grow, and the answer must count good and bad together both times.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto r = Post(body);
        ASSERT_EQ(Status(r), 200);
        // Accounted for: the game must not send them again and again.
        EXPECT_EQ(Json::parse(r->body)["accepted"], events.size());
    }
    EXPECT_EQ(Store().Ids(), (std::set<std::string>{"bb-100", "bb-101"}));
    // Each kept aside once, resend or not, with a reason.
    EXPECT_EQ(Store().Rejected(), bad.size());
    // An event with a readable id is kept aside under that id. This one had a score of -1, so its
    // reason has to name the score.
    const auto reasons = Store().Column("SELECT reason FROM rejected WHERE key = 'bb-4'");
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_NE(reasons[0].find("score"), std::string::npos) << reasons[0];
    EXPECT_EQ(m_Server->Stop(), 0);
}

TEST_F(CollectorServe, AsksForTheIngestKeyOnlyWhenOneIsSet) {
    // The file ends in a newline that the expected key below does not have, so the server must
    // leave it out of the key.
    const std::string keyFile = (m_Dir / "key").string();
    { std::ofstream(keyFile) << "s3cret-from-the-file\n"; }
    int session = 0;
    const struct {
        const char* Name;
        std::vector<std::string> Options;
        std::vector<std::pair<std::string, std::string>> Env;
        std::string Key;
    } setups[] = {
        {"from the environment", {}, {{"PAWZOLLA_COLLECTOR_KEY", "s3cret-from-env"}}, "s3cret-from-env"},
        {"from a file, which wins",
         {"--ingest-key-file", keyFile},
         {{"PAWZOLLA_COLLECTOR_KEY", "s3cret-from-env"}},
         "s3cret-from-the-file"},
    };
    for (const auto& s : setups) {
        SCOPED_TRACE(s.Name);
        // Each setup gets its own prefix, cc1 and then cc2, so its events are new whatever the
        // setup before it stored.
        const std::string batch = DesignBatch("cc" + std::to_string(++session), 1, 2);
        StartServer(s.Options, s.Env);
        // Compared with a count taken now rather than with zero, since an earlier setup may have
        // left events behind.
        const size_t before = Store().Events();
        EXPECT_EQ(Status(Post(batch)), 401);
        EXPECT_EQ(Status(Post(batch, "/events?key=wrong")), 401);
        // The key without its last character: a comparison that stopped at the shorter length
        // would let it in.
        EXPECT_EQ(Status(Post(batch, "/events?key=" + s.Key.substr(0, s.Key.size() - 1))), 401);
        EXPECT_EQ(Status(Post(batch, "/events", {{"Authorization", "Bearer nope"}})), 401);
        EXPECT_EQ(Store().Events(), before);
        // The key is taken from the query or from a Bearer header. The second post repeats the
        // batch, which is acknowledged again like any resend.
        EXPECT_EQ(Status(Post(batch, "/events?key=" + s.Key)), 200);
        EXPECT_EQ(Status(Post(batch, "/events", {{"Authorization", "Bearer " + s.Key}})), 200);
        EXPECT_EQ(m_Server->Stop(), 0);
        // Looked at after the stop, so that what the server prints while shutting down is covered
        // too.
        EXPECT_EQ(m_Server->Output().find(s.Key), std::string::npos) << "the key is never printed";
    }
    // Without a key anything goes; a key given but unreadable stops the start.
    StartServer();
    EXPECT_EQ(Status(Post(DesignBatch("cc", 1, 2))), 200);
    m_Server->Stop();
    // Built by hand rather than through StartServer, because here the start is meant to fail and
    // its result is what is checked.
    CollectorProcess missing({"sqlite:" + DbPath(), {"--ingest-key-file", (m_Dir / "none").string()}, {}});
    EXPECT_FALSE(missing.Start());
    EXPECT_NE(missing.Output().find("cannot read the ingest key file"), std::string::npos)
        << missing.Output();
}

// Opens a connection and sends part of a request; returns the socket.
int SendPartly(int port, const std::string& text) {
    // A raw socket, since an HTTP client would send a whole request. The caller owns the
    // descriptor and has to close it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::send(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    return fd;
}

// True when the server closed the connection within `ms` (it may answer something first).
bool ClosedWithin(int fd, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buffer[1024];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waits at most 100 ms at a time so that the deadline is looked at again, which lets the
        // call overrun it by about that much.
        if (::poll(&p, 1, 100) > 0) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative result an error such as a reset; both count
            // as dropped. Bytes that arrive first, such as an error answer, are thrown away and
            // the wait goes on.
            if (n <= 0)
                return true;
        }
    }
    return false;
}

TEST_F(CollectorServe, DropsSlowClientsAndServesOthersMeanwhile) {
    StartServer({"--read-timeout", "0.3"});
    const std::string body = DesignBatch("dd", 1, 3);
    // No blank line follows, so the headers never end.
    const int silent = SendPartly(m_Server->Port(), "POST /events HTTP/1.1\r\nHost: x\r\n");
    // These headers are complete and promise the whole body, but only its first 10 bytes follow,
    // so the server is left waiting in the body instead.
    const int trickle =
        SendPartly(m_Server->Port(), "POST /events HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                         std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 10));
    // Sent while both stalled connections are still open on this side, so they must not keep the
    // server from other clients.
    EXPECT_EQ(Status(Post(body)), 200);
    EXPECT_TRUE(ClosedWithin(silent, 10000)) << "a client that stops mid-headers is dropped";
    EXPECT_TRUE(ClosedWithin(trickle, 10000)) << "a client that stops mid-body is dropped";
    ::close(silent);
    ::close(trickle);
    EXPECT_EQ(Store().Events(), 3u);
    EXPECT_EQ(m_Server->Stop(), 0);
}

TEST_F(CollectorServe, RefusesToStartOnABadCommandLine) {
    const struct {
        std::vector<std::string> Args;
        const char* Says;
    } cases[] = {
        {{"--listen", "8080", "--store", "sqlite:x"}, "--listen wants ADDR:PORT"},
        {{"--listen", "127.0.0.1:99999", "--store", "sqlite:x"}, "--listen wants ADDR:PORT"},
        {{"--listen", "127.0.0.1:0", "--store", "postgres://x"}, "unknown store URL"},
        {{"--listen", "127.0.0.1:0", "--store", "sqlite:"}, "names no file"},
        {{"--listen", "127.0.0.1:0", "--store", "sqlite:/nonexistent-dir/x.sqlite"}, "cannot open"},
        {{"--listen", "127.0.0.1:0", "--store", "clickhouse://h:1/a;drop"},
         "is not clickhouse://HOST:PORT/DB"},
    };
    for (const auto& c : cases) {
        // Each argument goes in single quotes, so that a shell takes the semicolon in the last
        // case as text and not as the end of the command. An argument must therefore hold no
        // single quote itself.
        std::string command = CollectorProcess::Binary() + " serve";
        for (const std::string& a : c.Args)
            command += " '" + a + "'";
        std::string output;
        const int code = RunBounded(command, &output);
        // Zero would mean the server accepted the command line. Shells report death by signal as
        // 128 plus its number, so a crash does not pass for a refusal.
        EXPECT_TRUE(code > 0 && code < 128) << command << ": " << code;
        EXPECT_NE(output.find(c.Says), std::string::npos) << command << ": " << output;
    }
}

} // namespace
} // namespace pz::test
