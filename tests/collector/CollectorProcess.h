#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace pz::test {

// The real pawzolla-collector as a child process on 127.0.0.1, started by the test on a free
// port (the one the server reports), and again on the same port after a stop or a kill. Its
// standard output and error are kept for the test to read.
class CollectorProcess {
public:
    struct Options {
        std::string Store;                                    // the --store URL
        std::vector<std::string> Extra;                       // more serve options
        std::vector<std::pair<std::string, std::string>> Env; // added to the environment
    };

    explicit CollectorProcess(Options options) : m_Options(std::move(options)) {}
    ~CollectorProcess() { Kill(); }
    CollectorProcess(const CollectorProcess&) = delete;
    CollectorProcess& operator=(const CollectorProcess&) = delete;

    static std::string Binary() { return std::string(PAWZOLLA_BINARY_DIR) + "/pawzolla-collector"; }

    // Starts the server and waits (at most 20 s) for its "listening on" line; false with the
    // output in Output() when it did not come.
    bool Start() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        std::vector<std::string> args = {
            Binary(), "serve", "--listen", "127.0.0.1:" + std::to_string(m_Port), "--store", m_Options.Store};
        args.insert(args.end(), m_Options.Extra.begin(), m_Options.Extra.end());
        // Everything the child needs is built before the fork: after it, only the calls below.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        for (const auto& [name, value] : m_Options.Env)
            env.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        m_Out = fds[0];
        const std::string marker = "listening on http://127.0.0.1:";
        while (m_Output.find(marker) == std::string::npos ||
               m_Output.find('\n', m_Output.find(marker)) == std::string::npos)
            if (!ReadSome(20000))
                return false;
        m_Port = std::atoi(m_Output.c_str() + m_Output.find(marker) + marker.size());
        m_Output.clear();
        return m_Port > 0;
    }

    // SIGTERM, then waits (at most 20 s) for the exit; the exit code, -1 if it had to be killed.
    int Stop() { return End(SIGTERM); }
    // SIGKILL: the server stops wherever it was, a batch in the middle of being stored included.
    void Kill() { End(SIGKILL); }

    int Port() const { return m_Port; }
    pid_t Pid() const { return m_Pid; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/events"; }
    // What the server printed since it said it listens (all of it once it ended).
    const std::string& Output() {
        while (m_Out >= 0 && ReadSome(0)) {
        }
        return m_Output;
    }

private:
    // Reads what is there within `ms`; false at the end of the output or on timeout.
    bool ReadSome(int ms) {
        if (m_Out < 0)
            return false;
        pollfd p{m_Out, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(m_Out, buffer, sizeof buffer);
        if (n <= 0) {
            ::close(m_Out);
            m_Out = -1;
            return false;
        }
        m_Output.append(buffer, static_cast<size_t>(n));
        return true;
    }
    int End(int signal) {
        if (m_Pid <= 0)
            return -1;
        ::kill(m_Pid, signal);
        // The output ends when the process does.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_Out >= 0 && std::chrono::steady_clock::now() < deadline)
            ReadSome(100);
        if (m_Out >= 0)
            ::kill(m_Pid, SIGKILL);
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        if (m_Out >= 0) {
            ::close(m_Out);
            m_Out = -1;
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Options m_Options;
    pid_t m_Pid = -1;
    int m_Port = 0;
    int m_Out = -1;
    std::string m_Output;
};

} // namespace pz::test
