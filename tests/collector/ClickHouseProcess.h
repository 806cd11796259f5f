#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/collector/ChildProcess.h"

namespace pz::test {

// A ClickHouse server of the test's own: a config of a few lines, loopback only, a data folder
// under `dir`, free ports. Stopped and started again, it keeps its data and ports.
class ClickHouseProcess {
public:
    static constexpr const char* Binary = "/usr/sbin/clickhouse-server";
    static bool Installed() { return ::access(Binary, X_OK) == 0; }

    explicit ClickHouseProcess(std::filesystem::path dir) : m_Dir(std::move(dir)) {
        m_HttpPort = FreePort();
        m_TcpPort = FreePort();
        std::filesystem::create_directories(m_Dir);
        std::ofstream(m_Dir / "users.xml")
            << "<yandex><profiles><default/></profiles><quotas><default/></quotas>"
               "<users><default><password></password><networks><ip>127.0.0.1</ip>"
               "</networks><profile>default</profile><quota>default</quota>"
               "</default></users></yandex>\n";
        std::ofstream(m_Dir / "config.xml")
            << "<yandex>\n  <logger><level>information</level><console>1</console></logger>\n"
            << "  <http_port>" << m_HttpPort << "</http_port>\n  <tcp_port>" << m_TcpPort << "</tcp_port>\n"
            << "  <listen_host>127.0.0.1</listen_host>\n  <path>" << (m_Dir / "data").string() << "/</path>\n"
            << "  <tmp_path>" << (m_Dir / "tmp").string() << "/</tmp_path>\n"
            << "  <users_config>" << (m_Dir / "users.xml").string() << "</users_config>\n"
            << "  <default_profile>default</default_profile>\n  "
               "<default_database>default</default_database>\n"
            << "  <mark_cache_size>5368709</mark_cache_size>\n</yandex>\n";
    }

    // Starts the server and waits (at most 60 s) until it says it is ready.
    bool Start() {
        return m_Process.Spawn({Binary, "--config-file=" + (m_Dir / "config.xml").string()}, {}) &&
               m_Process.WaitForLine("Ready for connections", 60000);
    }
    int Stop() { return m_Process.End(SIGTERM); }
    std::string StoreUrl(const std::string& db) const {
        return "clickhouse://127.0.0.1:" + std::to_string(m_HttpPort) + "/" + db;
    }
    int HttpPort() const { return m_HttpPort; }
    std::string Output() const { return m_Process.Output(); }

private:
    // A port the kernel has just handed out and taken back: free, barring a race with another
    // program on the machine.
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

    std::filesystem::path m_Dir;
    int m_HttpPort = 0;
    int m_TcpPort = 0;
    ChildProcess m_Process;
};

} // namespace pz::test
