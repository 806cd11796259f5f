#pragma once

#include <string>

namespace pz::collector {

// `pawzolla-collector report`: reads the progression events from a store and writes the funnel.
class ReportCommand {
public:
    struct Options {
        std::string StoreUrl;
        std::string OutDir;      // empty: the terminal table only
        std::string FiguresPath; // empty: the source tree's tests/solutions/figures.tsv
    };
    // The process exit code: 0, or 1 with one line on the standard error.
    static int Run(const Options& options);
};

} // namespace pz::collector
