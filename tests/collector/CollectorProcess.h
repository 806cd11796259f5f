#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/collector/ChildProcess.h"

namespace pz::test {

// The real pawzolla-collector as a child process on 127.0.0.1, started by the test on a free
// port (the one the server reports), and again on the same port after a stop or a kill.
class CollectorProcess {
public:
    struct Options {
        std::string Store;                                    // the --store URL
        std::vector<std::string> Extra;                       // more serve options
        std::vector<std::pair<std::string, std::string>> Env; // added to the environment
    };

    explicit CollectorProcess(Options options) : m_Options(std::move(options)) {}

    static std::string Binary() { return std::string(PAWZOLLA_BINARY_DIR) + "/pawzolla-collector"; }

    // Starts the server and waits (at most 20 s) for its "listening on" line; false with the
    // output in Output() when it did not come.
    bool Start() {
        std::vector<std::string> args = {
            Binary(), "serve", "--listen", "127.0.0.1:" + std::to_string(m_Port), "--store", m_Options.Store};
        args.insert(args.end(), m_Options.Extra.begin(), m_Options.Extra.end());
        const std::string marker = "listening on http://127.0.0.1:";
        if (!m_Process.Spawn(args, m_Options.Env) || !m_Process.WaitForLine(marker, 20000))
            return false;
        const std::string out = m_Process.Output();
        m_Port = std::atoi(out.c_str() + out.find(marker) + marker.size());
        m_Process.ClearOutput();
        return m_Port > 0;
    }

    // SIGTERM, then waits for the exit; the exit code, -1 if it had to be killed.
    int Stop() { return m_Process.End(SIGTERM); }
    // SIGKILL: the server stops wherever it was, a batch in the middle of being stored included.
    void Kill() { m_Process.End(SIGKILL); }

    int Port() const { return m_Port; }
    pid_t Pid() const { return m_Process.Pid(); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/events"; }
    // Waits (at most 20 s) until the server printed a line holding `text`.
    bool WaitForOutput(const std::string& text) { return m_Process.WaitForLine(text, 20000); }
    // What the server printed since it said it listens.
    std::string Output() const { return m_Process.Output(); }

private:
    Options m_Options;
    ChildProcess m_Process;
    int m_Port = 0;
};

} // namespace pz::test
