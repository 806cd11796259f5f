#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pz::test {

// A program the test starts and ends, its standard output and error read through one pipe.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { End(SIGKILL); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts args[0] with `args` and the environment plus `env`; false if it could not fork.
    bool Spawn(std::vector<std::string> args, const std::vector<std::pair<std::string, std::string>>& env) {
        End(SIGKILL);
        ClearOutput();
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        // Everything the child needs is built before the fork: after it, only the calls below.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e)
            vars.emplace_back(*e);
        for (const auto& [name, value] : env)
            vars.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& v : vars)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        m_Ended = false;
        m_Reader = std::thread([this, fd = fds[0]] { Read(fd); });
        return m_Pid > 0;
    }

    // Waits until the output holds `marker` followed by a line end; false when the output ended
    // or `ms` passed first.
    bool WaitForLine(const std::string& marker, int ms) {
        std::unique_lock lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            const size_t at = m_Output.find(marker);
            return (at != std::string::npos && m_Output.find('\n', at) != std::string::npos) || m_Ended;
        }) && m_Output.find(marker) != std::string::npos;
    }

    // Sends `signal` and waits (at most 20 s) for the exit; the exit code, -1 when it was killed
    // by a signal or had to be.
    int End(int signal) {
        if (m_Pid <= 0)
            return -1;
        ::kill(m_Pid, signal);
        {
            // The output ends when the process does.
            std::unique_lock lock(m_Mutex);
            if (!m_Changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_Ended; }))
                ::kill(m_Pid, SIGKILL);
        }
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        m_Reader.join();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t Pid() const { return m_Pid; }
    // What the program printed so far.
    std::string Output() const {
        std::lock_guard lock(m_Mutex);
        return m_Output;
    }
    void ClearOutput() {
        std::lock_guard lock(m_Mutex);
        m_Output.clear();
    }

private:
    // Drains the pipe so that a talkative program never blocks on a full one.
    void Read(int fd) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            std::lock_guard lock(m_Mutex);
            if (n <= 0) {
                m_Ended = true;
                m_Changed.notify_all();
                break;
            }
            m_Output.append(buffer, static_cast<size_t>(n));
            m_Changed.notify_all();
        }
        ::close(fd);
    }

    pid_t m_Pid = -1;
    std::thread m_Reader;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::string m_Output;
    bool m_Ended = true;
};

} // namespace pz::test
