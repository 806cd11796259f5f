#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/collector/CollectorProcess.h"
#include "tests/collector/StoreProbe.h"
#include "tests/support/TempDir.h"

namespace pz::test {

// A fresh SQLite store in a folder of the test's own, and the real server on it.
class CollectorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Dir = TempRoot() / (std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
    std::string DbPath() const { return (m_Dir / "collector.sqlite").string(); }
    StoreProbe Store() const { return StoreProbe(DbPath()); }

    // Starts the server with `extra` options (and environment); fails the test when it cannot.
    CollectorProcess& StartServer(std::vector<std::string> extra = {},
                                  std::vector<std::pair<std::string, std::string>> env = {}) {
        m_Server = std::make_unique<CollectorProcess>(
            CollectorProcess::Options{"sqlite:" + DbPath(), std::move(extra), std::move(env)});
        EXPECT_TRUE(m_Server->Start()) << m_Server->Output();
        return *m_Server;
    }
    // One POST to the running server; status 0 when nothing answered.
    httplib::Result Post(const std::string& body, const std::string& path = "/events",
                         const httplib::Headers& headers = {}) const {
        httplib::Client client("127.0.0.1", m_Server->Port());
        client.set_read_timeout(20, 0);
        return client.Post(path.c_str(), headers, body, "application/json");
    }
    static int Status(const httplib::Result& r) { return r ? r->status : 0; }

    std::filesystem::path m_Dir;
    std::unique_ptr<CollectorProcess> m_Server;
};

} // namespace pz::test
