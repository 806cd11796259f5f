/*
 * Runs another program under a time limit and collects how it ended and, if asked, what it
 * printed. The constructor spawns it; Poll then reads output, reaps the child or kills it past the
 * deadline, and Wait repeats Poll until that is done. Finish fills in the result once the child is
 * reaped. After that m_Ended stays true, which keeps the process id, by then free for reuse, from
 * being signalled or waited for again.
 */
#include "app/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pz::app {

namespace {
// The longest a poll of a child that prints nothing sleeps between looks.
constexpr int kLookMs = 10;

// Whole milliseconds left, cut to 0 to 10: 2500 ms left gives 10, while 0.7 ms left or a moment
// already past gives 0.
int MillisecondsTo(std::chrono::steady_clock::time_point when) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(when - std::chrono::steady_clock::now())
            .count();
    return static_cast<int>(std::clamp<long long>(left, 0, kLookMs));
}
} // namespace

std::string ChildResult::Describe() const {
    char buffer[64];
    switch (end) {
    case End::NotStarted:
        return "could not be started: " + error;
    case End::Exited:
        return "exited with " + std::to_string(code);
    case End::Signalled:
        return "was ended by signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")";
    case End::TimedOut:
        // The fixed text and the longest %g output stay under the 64 bytes of the buffer.
        std::snprintf(buffer, sizeof buffer, "did not end within %g s and was killed", limitSeconds);
        return buffer;
    }
    return "?";
}

ChildProcess::ChildProcess(const std::vector<std::string>& args, Options options)
    : m_Options(std::move(options)), m_Started(Clock::now()) {
    m_Result.limitSeconds = m_Options.limitSeconds;
    // The limit runs from before the spawn. A negative one counts as zero, so the first Poll kills
    // a child that has not ended by then.
    m_Deadline = m_Started + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(std::max(0.0, m_Options.limitSeconds)));
    if (args.empty()) {
        m_Result.error = "no program named";
        m_Ended = true;
        return;
    }
    // posix_spawn wants writable char pointers, so the arguments are copied. argv points into
    // these strings, which must stay unchanged until the spawn, and ends with the null pointer
    // that marks its length.
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2] = {-1, -1};
    // O_CLOEXEC keeps the pipe's own descriptors out of the started program; the copies made by
    // dup2 below do not carry the flag.
    if (m_Options.output == Output::Capture && ::pipe2(fds, O_CLOEXEC) != 0) {
        m_Result.error = std::string("no pipe: ") + std::strerror(errno);
        m_Ended = true;
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (m_Options.output) {
    case Output::Discard:
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        break;
    case Output::File:
        posix_spawn_file_actions_addopen(&actions, 1, m_Options.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        break;
    case Output::Capture:
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        break;
    }
    // Actions run in the order they were added, so standard output already has its target when
    // standard error is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (m_Options.ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 means a new group numbered like the child's own pid, which is what lets Kill
        // address it as -m_Pid.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    const int rc = ::posix_spawn(&m_Pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the pipe would never report its end after the child
    // is gone.
    if (fds[1] >= 0)
        ::close(fds[1]);
    // posix_spawn returns the error number itself rather than setting errno.
    if (rc != 0) {
        if (fds[0] >= 0)
            ::close(fds[0]);
        m_Pid = -1;
        m_Result.error = std::string(argv[0]) + ": " + std::strerror(rc);
        m_Ended = true;
        return;
    }
    if (fds[0] >= 0) {
        // Non-blocking, because Read loops until the pipe is empty and would otherwise hang on the
        // last read.
        m_Pipe = fds[0];
        ::fcntl(m_Pipe, F_SETFL, ::fcntl(m_Pipe, F_GETFL) | O_NONBLOCK);
    }
}

ChildProcess::~ChildProcess() {
    if (!m_Ended && m_Pid > 0) {
        Kill();
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
    }
    // Still open if Finish gave up at the deadline while another process held the write end.
    if (m_Pipe >= 0)
        ::close(m_Pipe);
}

void ChildProcess::Kill() {
    ::kill(m_Options.ownGroup ? -m_Pid : m_Pid, SIGKILL);
}

bool ChildProcess::Read(int ms) {
    if (m_Pipe < 0)
        return false;
    pollfd fd{m_Pipe, POLLIN, 0};
    // A timeout or an interrupted poll says nothing about the pipe's end, so it counts as still
    // open.
    if (::poll(&fd, 1, ms) <= 0)
        return true;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_Pipe, buffer, sizeof buffer);
        if (n > 0) {
            m_Result.output.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return true;
        ::close(m_Pipe);
        m_Pipe = -1;
        return false;
    }
}

void ChildProcess::Finish(int status) {
    m_Ended = true;
    m_Result.seconds = std::chrono::duration<double>(Clock::now() - m_Started).count();
    // Poll sets TimedOut before calling here; otherwise the SIGKILL it sent would be reported as
    // Signalled with 9.
    if (m_Result.end != ChildResult::End::TimedOut) {
        if (WIFEXITED(status)) {
            m_Result.end = ChildResult::End::Exited;
            m_Result.code = WEXITSTATUS(status);
        } else {
            m_Result.end = ChildResult::End::Signalled;
            m_Result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
    }
    // What it printed last; a program it started may hold the pipe open, but not past the limit.
    while (m_Pipe >= 0 && Read(0))
        if (Clock::now() >= m_Deadline || !Read(MillisecondsTo(m_Deadline)))
            break;
}

bool ChildProcess::Poll() {
    if (m_Ended)
        return true;
    // Draining first frees a child that is blocked on a full pipe, so it can go on and end.
    Read(0);
    int status = 0;
    // Asked before the deadline is looked at: a child that ended by itself keeps its own exit code
    // even if this look comes late.
    const pid_t r = ::waitpid(m_Pid, &status, WNOHANG);
    if (r == m_Pid) {
        Finish(status);
        return true;
    }
    if (r < 0 && errno != EINTR) {
        m_Result.end = ChildResult::End::NotStarted;
        m_Result.error = std::string("cannot wait for it: ") + std::strerror(errno);
        m_Ended = true;
        return true;
    }
    if (Clock::now() < m_Deadline)
        return false;
    Kill();
    ::waitpid(m_Pid, &status, 0);
    m_Result.end = ChildResult::End::TimedOut;
    Finish(status);
    return true;
}

const ChildResult& ChildProcess::Wait() {
    // Once the pipe has closed, a child that still runs is waited for by sleeping; the floor of 1
    // ms avoids a busy loop in the last fraction before the deadline.
    while (!Poll()) {
        // A child that prints wakes the wait at once; one that does not is looked at every few ms.
        if (m_Pipe >= 0)
            Read(MillisecondsTo(m_Deadline));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(1, MillisecondsTo(m_Deadline))));
    }
    return m_Result;
}

// The result is copied out before the child object, which owns it, is destroyed.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildProcess::Options& options) {
    ChildProcess child(argv, options);
    return child.Wait();
}

} // namespace pz::app
