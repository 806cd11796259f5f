#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace pz::app {

// How a child process ended.
struct ChildResult {
    enum class End {
        NotStarted, // it could not be started (`error` says why)
        Exited,     // it exited with `code`
        Signalled,  // a signal ended it (`signal`)
        TimedOut,   // it outran its limit and was killed
    };
    End end = End::NotStarted;
    int code = -1;
    int signal = 0;
    double limitSeconds = 0.0;
    double seconds = 0.0; // how long it ran
    std::string output;   // its standard output and error, when captured
    std::string error;

    // The exit code; -1 when it did not exit.
    int ExitCode() const { return end == End::Exited ? code : -1; }
    bool Succeeded() const { return ExitCode() == 0; }
    // One phrase for a message: "exited with 2", "was ended by signal 11 (Segmentation fault)",
    // "did not end within 120 s and was killed", "could not be started: ...".
    std::string Describe() const;
};

// A program run as a child of this one, started by the constructor and never waited for
// without a bound: past its limit it is killed (with its process group, when it has one of its
// own) and ends as TimedOut. A child still running when the object goes is killed and reaped.
class ChildProcess {
public:
    enum class Output {
        Discard, // standard output and error to /dev/null
        File,    // both to `file`, truncated
        Capture, // both read into the result's output
    };
    struct Options {
        Output output = Output::Discard;
        std::string file;
        double limitSeconds = 60.0;
        // A process group of its own, so that a timeout also ends what the child started (a
        // shell's commands); a child in the caller's group goes with it on a terminal's Ctrl-C.
        bool ownGroup = false;
    };

    // Starts argv[0] (a path) with `argv`, in the environment of this process.
    ChildProcess(const std::vector<std::string>& argv, Options options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Without blocking: reads what it printed, reaps it once it has ended and kills it once its
    // limit has passed; true when it has ended (or never started).
    bool Poll();
    // Until it ends, at most its limit (and the moment its killing takes).
    const ChildResult& Wait();
    const ChildResult& Result() const { return m_Result; }

private:
    using Clock = std::chrono::steady_clock;
    void Finish(int status);
    // Reads the pipe, waiting at most `ms` for something to come; false at its end.
    bool Read(int ms);
    void Kill();

    Options m_Options;
    pid_t m_Pid = -1;
    int m_Pipe = -1;
    bool m_Ended = false;
    Clock::time_point m_Started;
    Clock::time_point m_Deadline;
    ChildResult m_Result;
};

// Runs one child to its end within its limit.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildProcess::Options& options);

} // namespace pz::app
