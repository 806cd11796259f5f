// pawzolla-collector: receives the game's analytics batches (serve) and reads them back as a
// level funnel (report).
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>

#include "collector/CollectorServer.h"
#include "collector/EventStore.h"
#include "collector/ReportCommand.h"

namespace {
using pz::collector::CollectorServer;
using pz::collector::EventStore;

constexpr const char* kKeyVariable = "PAWZOLLA_COLLECTOR_KEY";

// Splits at the last colon, so the address may hold colons itself: "::1:8080" gives host "::1" and
// port 8080. Port 0 is accepted. The host may already be written when a bad port makes this return
// false.
bool SplitListen(const std::string& listen, std::string& host, int& port) {
    const size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    host = listen.substr(0, colon);
    const std::string digits = listen.substr(colon + 1);
    // Five digits at most keep stoi within an int, and digits alone keep it from throwing. "99999"
    // gets through here and fails the 65535 check below.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::stoi(digits);
    return port <= 65535;
}

// The ingest key: from the file a setting names, else the environment; never on the command line,
// where every user of the machine could read it.
bool ReadKey(const std::string& file, std::string& key) {
    // A named file is binding: when it cannot be read or its first line holds nothing, startup
    // stops instead of falling back to the environment.
    if (!file.empty()) {
        std::ifstream in(file);
        if (!in) {
            std::cerr << "pawzolla-collector: cannot read the ingest key file " << file << "\n";
            return false;
        }
        std::getline(in, key);
        // Lets a file saved with Windows line ends or trailing spaces give the same key. Leading
        // spaces stay part of it.
        while (!key.empty() && (key.back() == '\r' || key.back() == ' '))
            key.pop_back();
        if (key.empty()) {
            std::cerr << "pawzolla-collector: the ingest key file " << file << " is empty\n";
            return false;
        }
        return true;
    }
    // An unset or empty variable is not an error: the key stays as it was, and the startup line
    // leaves out "ingest key required" if that is empty.
    if (const char* env = std::getenv(kKeyVariable); env && *env)
        key = env;
    return true;
}

// Returns 2 for settings it cannot use, 1 when the store or the port cannot be opened, and 0 after
// the server has run and ended. Takes the settings by value because it fills in host, port, key
// and timeout.
int Serve(const std::string& listen, const std::string& url, CollectorServer::Settings settings,
          const std::string& keyFile, double readTimeout) {
    if (!SplitListen(listen, settings.Host, settings.Port)) {
        std::cerr << "pawzolla-collector: --listen wants ADDR:PORT (e.g. 127.0.0.1:8080), not \"" << listen
                  << "\"\n";
        return 2;
    }
    if (!ReadKey(keyFile, settings.IngestKey))
        return 2;
    settings.ReadTimeout = std::chrono::milliseconds(static_cast<int64_t>(readTimeout * 1000));
    std::string error;
    std::unique_ptr<EventStore> store = EventStore::Open(url, error);
    if (!store) {
        std::cerr << "pawzolla-collector: " << error << "\n";
        return 1;
    }
    // SIGINT and SIGTERM end the server from a thread of its own, never inside a handler.
    sigset_t stopSignals;
    // Blocked before the server and the watcher exist, because a new thread inherits its creator's
    // mask. A SIGTERM left unblocked would end the process by default before sigwait could take
    // it.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up in the middle of an answer then causes a failed write, not the end of
    // the process.
    signal(SIGPIPE, SIG_IGN);
    // A file-size limit makes writes fail (the store answers 503) instead of ending the server.
    signal(SIGXFSZ, SIG_IGN);

    CollectorServer server(*store, settings);
    const int port = server.Bind();
    if (port <= 0) {
        std::cerr << "pawzolla-collector: cannot listen on " << listen << "\n";
        return 1;
    }
    // Sleeps in sigwait until a blocked signal arrives, then calls Stop as ordinary code. It is
    // detached because joining it would wait without end if Run returned with no signal sent.
    std::thread watcher([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    watcher.detach();
    // Prints the port Bind returned, which matters when port 0 was asked for, and flushes so that
    // a process reading through a pipe sees it before serving starts.
    std::cout << "pawzolla-collector: listening on http://" << settings.Host << ":" << port
              << "/events, storing in " << store->Describe()
              << (settings.IngestKey.empty() ? "" : ", ingest key required") << std::endl;
    server.Run();
    const auto& stats = server.Stats();
    std::cout << "pawzolla-collector: stopped after " << stats.Batches << " batches: " << stats.Events
              << " events acknowledged, " << stats.Rejected << " kept aside, " << stats.Refused
              << " requests refused, " << stats.Failed << " answered 503" << std::endl;
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    CLI::App app{"pawzolla-collector: receives Pawzolla's analytics and reads them back as a level funnel"};
    app.require_subcommand(1);

    CLI::App* serve = app.add_subcommand("serve", "receive batches from the game and store them");
    std::string listen, storeUrl, keyFile;
    double readTimeout = 5;
    bool verbose = false;
    CollectorServer::Settings settings;
    serve->add_option("--listen", listen, "address and port to listen on, ADDR:PORT (port 0: any free one)")
        ->required();
    serve->add_option("--store", storeUrl, "sqlite:PATH or clickhouse://HOST:PORT/DB")->required();
    serve->add_option("--max-body", settings.MaxBodyBytes, "largest request body in bytes (default 1 MiB)")
        ->check(CLI::Range(size_t{1024}, size_t{1} << 30));
    serve->add_option("--read-timeout", readTimeout, "seconds a client may stay silent (default 5)")
        ->check(CLI::Range(0.05, 600.0));
    serve->add_option("--ingest-key-file", keyFile,
                      std::string("file whose first line is the key senders must give (else $") +
                          kKeyVariable + ")");
    serve->add_flag("--verbose", verbose, "one line per request on the standard output");

    CLI::App* report =
        app.add_subcommand("report", "the level funnel: Markdown, SVG and a table on the terminal");
    pz::collector::ReportCommand::Options reportOptions;
    report->add_option("--store", reportOptions.StoreUrl, "sqlite:PATH or clickhouse://HOST:PORT/DB")
        ->required();
    report->add_option("--out", reportOptions.OutDir, "folder for funnel.md and funnel.svg");
    report->add_option("--figures", reportOptions.FiguresPath,
                       "the solver's figures (default tests/solutions/figures.tsv)");

    // Fills the variables bound above. On bad arguments or --help the macro returns from main with
    // CLI11's own exit code.
    CLI11_PARSE(app, argc, argv);
    if (serve->parsed()) {
        if (verbose)
            settings.Verbose = [](const std::string& line) { std::cout << line << std::endl; };
        return Serve(listen, storeUrl, settings, keyFile, readTimeout);
    }
    // Exactly one subcommand is required, so without serve it must be report.
    return pz::collector::ReportCommand::Run(reportOptions);
}
