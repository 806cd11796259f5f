/*
 * Runs the report from start to end: it opens the store, reads the progression rows, computes the
 * funnel, adds the predictions, prints the table and, given an output directory, writes the
 * Markdown and SVG files. Failing to open or read the store, or to write the output, ends with
 * code 1, while missing predictions cost only the difficulty figures. The table is printed before
 * the files are tried, so it appears even if they fail.
 */
#include "collector/ReportCommand.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "collector/EventStore.h"
#include "collector/FunnelWriter.h"
#include "collector/LevelFunnel.h"

namespace pz::collector {
namespace {
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a late write error, such as a full disk, shows in the state
    // tested next.
    out.close();
    if (!out) {
        std::cerr << "pawzolla-collector: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}
} // namespace

int ReportCommand::Run(const Options& options) {
    std::string error;
    std::unique_ptr<EventStore> store = EventStore::Open(options.StoreUrl, error);
    if (!store) {
        std::cerr << "pawzolla-collector: " << error << "\n";
        return 1;
    }
    std::vector<ProgressionRow> rows;
    if (!store->ReadProgression(rows, error)) {
        std::cerr << "pawzolla-collector: cannot read " << store->Describe() << ": " << error << "\n";
        return 1;
    }
    LevelFunnel funnel = LevelFunnel::Compute(rows);
    const std::string figures = options.FiguresPath.empty()
                                    ? std::string(PAWZOLLA_SOURCE_DIR) + "/tests/solutions/figures.tsv"
                                    : options.FiguresPath;
    if (!funnel.AddPredictions(figures, error))
        std::cerr << "pawzolla-collector: " << error << "; the report goes without the levels' difficulty\n";

    std::cout << funnel.Players() << " players, " << store->CountEvents() << " events, "
              << store->CountRejected() << " kept aside\n\n"
              << FunnelWriter::Terminal(funnel);
    const std::string disagreements = FunnelWriter::DisagreementLines(funnel);
    if (!disagreements.empty())
        std::cout << "\nWhere players and the difficulty disagree most:\n" << disagreements;
    if (options.OutDir.empty())
        return 0;
    std::error_code ec;
    // An existing directory is no error, so a second run overwrites the earlier files.
    std::filesystem::create_directories(options.OutDir, ec);
    if (ec) {
        std::cerr << "pawzolla-collector: cannot create " << options.OutDir << ": " << ec.message() << "\n";
        return 1;
    }
    const std::filesystem::path dir(options.OutDir);
    // The chart is tried only once the Markdown file is written; if the chart fails, that file
    // stays.
    if (!WriteFile(dir / "funnel.md", FunnelWriter::Markdown(funnel)) ||
        !WriteFile(dir / "funnel.svg", FunnelWriter::Svg(funnel)))
        return 1;
    std::cout << "\nwrote " << (dir / "funnel.md").string() << " and " << (dir / "funnel.svg").string()
              << "\n";
    return 0;
}

} // namespace pz::collector
