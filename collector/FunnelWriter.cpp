/*
 * Turns a computed LevelFunnel into text: a Markdown report, an aligned terminal table, an SVG
 * chart and one-line summaries. Both tables take their rows from the same cell formatter. The
 * summary lines and the chart's red rings ask the funnel for disagreements with the same two
 * limits, so they point at the same levels. Nothing is kept between calls, and the strings go back
 * to the caller to print or save.
 */
#include "collector/FunnelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace pz::collector {
namespace {
constexpr size_t kDisagreements = 3;
// With four players, a single one moves the first-try rate by 25 points; from five on the step is
// 20 or less.
constexpr int kMinPlayersToJudge = 5;

// The format must take exactly one double. Output beyond 63 characters is cut.
std::string Format(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}
// Takes a share from 0 to 1: 0.256 becomes "25.6 %".
std::string Percent(double share) {
    return Format("%.1f %%", share * 100);
}

// The columns of one level, shared by the Markdown and the terminal tables.
std::vector<std::string> Cells(const LevelFunnel::Level& l) {
    // A dash marks a figure that does not exist, so a level nobody passed shows "-" and not a mean
    // of 0.00.
    return {std::to_string(l.Number),
            l.Name.empty() ? "-" : l.Name,
            std::to_string(l.Players),
            Percent(l.FirstTryRate()),
            l.Passed ? Format("%.2f", l.MeanAttempts) : "-",
            Percent(l.StoppedShare()),
            l.MedianSecondsToPass ? Format("%.1f", *l.MedianSecondsToPass) : "-",
            l.PredictedPass ? Percent(*l.PredictedPass) : "-",
            l.Gap() ? Format("%+.1f", *l.Gap() * 100) : "-"};
}
// Cells returns its nine values in this order. Terminal sizes its width array from this header, so
// a row with more cells would write past the array's end.
const std::vector<std::string> kHeader = {"level",
                                          "id",
                                          "players",
                                          "first-try pass",
                                          "mean attempts",
                                          "never came back",
                                          "median s to pass",
                                          "typical player wins",
                                          "gap (points)"};
// Covers element text only: quotes pass unchanged, so the result does not suit an attribute value.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}
} // namespace

std::string FunnelWriter::DisagreementLines(const LevelFunnel& funnel) {
    std::ostringstream out;
    for (const LevelFunnel::Level* l : funnel.Disagreements(kDisagreements, kMinPlayersToJudge)) {
        // Disagreements leaves out levels without a gap, so Gap and PredictedPass can be read here
        // unchecked.
        const double gap = *l->Gap();
        // The sign of the gap picks the word: 40 % observed against 55 % predicted is -0.15,
        // printed as harder by 15.0 points.
        out << "level " << l->Number << (l->Name.empty() ? "" : " (" + l->Name + ")") << ": "
            << Percent(l->FirstTryRate()) << " pass at the first try, a typical player wins "
            << Percent(*l->PredictedPass) << " of attempts: " << (gap < 0 ? "harder" : "easier")
            << " for players than predicted by " << Format("%.1f", std::fabs(gap) * 100) << " points\n";
    }
    return out.str();
}

std::string FunnelWriter::Markdown(const LevelFunnel& funnel) {
    std::ostringstream out;
    out << "# Level funnel\n\n" << funnel.Players() << " players.\n\n|";
    for (const std::string& h : kHeader)
        out << " " << h << " |";
    out << "\n|";
    // Level and id align left, the figures right, as in Terminal.
    for (size_t i = 0; i < kHeader.size(); ++i)
        out << (i < 2 ? " --- |" : " ---: |");
    out << "\n";
    for (const LevelFunnel::Level& l : funnel.Levels()) {
        out << "|";
        for (const std::string& c : Cells(l))
            out << " " << c << " |";
        out << "\n";
    }
    const std::string lines = DisagreementLines(funnel);
    out << "\n## Where players and the difficulty disagree most\n\n";
    if (lines.empty())
        out << "No level has both a prediction and " << kMinPlayersToJudge << " players.\n";
    // Each summary line ends in a newline, so getline yields one list item per level and no empty
    // item at the end.
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        out << "- " << line << "\n";
    return out.str();
}

std::string FunnelWriter::Terminal(const LevelFunnel& funnel) {
    std::vector<std::vector<std::string>> rows = {kHeader};
    for (const LevelFunnel::Level& l : funnel.Levels())
        rows.push_back(Cells(l));
    std::vector<size_t> width(kHeader.size(), 0);
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i)
            width[i] = std::max(width[i], row[i].size());
    std::ostringstream out;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            // The width is the column's maximum, header included, so this subtraction cannot go
            // below zero.
            const std::string pad(width[i] - row[i].size(), ' ');
            out << (i ? "  " : "") << (i < 2 ? row[i] + pad : pad + row[i]);
        }
        out << "\n";
    }
    return out.str();
}

std::string FunnelWriter::Svg(const LevelFunnel& funnel) {
    const auto& levels = funnel.Levels();
    const double left = 100, right = 740, top = 50, bottom = 260;
    // At least two positions, so that x does not divide by zero; a single level lands on the left
    // edge at 100.
    const size_t n = std::max<size_t>(levels.size(), 2);
    int maxPlayers = 1;
    for (const auto& l : levels)
        maxPlayers = std::max(maxPlayers, l.Players);
    auto x = [&](size_t i) { return left + (right - left) * double(i) / double(n - 1); };
    // SVG's y grows downwards, so the share is taken off the bottom: 0.25 gives 260 - 210 * 0.25 =
    // 207.5.
    auto y = [&](double share) { return bottom - (bottom - top) * share; };
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"760\" height=\"330\" viewBox=\"0 0 760 330\" "
           "font-family=\"sans-serif\" font-size=\"11\">\n<rect width=\"760\" height=\"330\" "
           "fill=\"white\"/>\n"
        << "<text x=\"60\" y=\"18\" font-size=\"13\">Level funnel of " << funnel.Players()
        << " players: first-try pass rate (blue) beside a typical player's difficulty (grey, dashed)</text>\n"
        << "<text x=\"60\" y=\"34\">bars: the players who reached each level</text>\n";
    for (int q = 0; q <= 4; ++q) {
        const double yy = y(q / 4.0);
        out << "<line x1=\"70\" y1=\"" << Format("%.1f", yy) << "\" x2=\"750\" y2=\"" << Format("%.1f", yy)
            << "\" stroke=\"#ddd\"/>\n<text x=\"64\" y=\"" << Format("%.1f", yy + 4)
            << "\" text-anchor=\"end\">" << q * 25 << " %</text>\n";
    }
    // A bar fills 60 % of its slot but is at least 2 wide: 5 levels give 640 / 5 * 0.6 = 76.8,
    // while 200 levels give 1.92, raised to 2.
    const double barWidth = std::max(2.0, (right - left) / double(n) * 0.6);
    for (size_t i = 0; i < levels.size(); ++i) {
        // Bars scale to the fullest level and not to the percent axis: 30 players where the
        // maximum is 40 gives 210 * 30 / 40 = 157.5.
        const double h = (bottom - top) * levels[i].Players / maxPlayers;
        out << "<rect x=\"" << Format("%.1f", x(i) - barWidth / 2) << "\" y=\"" << Format("%.1f", bottom - h)
            << "\" width=\"" << Format("%.1f", barWidth) << "\" height=\"" << Format("%.1f", h)
            << "\" fill=\"#e8eef7\"><title>level " << levels[i].Number << ": " << levels[i].Players
            << " players</title></rect>\n";
    }
    // Draws one line through the levels that have a value. A level without one is skipped, and the
    // line runs straight from its left neighbour to its right one. The first point found becomes
    // the "M", wherever it lies, and without points no element is written.
    auto path = [&](auto value, const char* style) {
        std::string d;
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::optional<double> v = value(levels[i]);
            if (!v)
                continue;
            d += (d.empty() ? "M" : " L") + Format("%.1f", x(i)) + " " + Format("%.1f", y(*v));
        }
        if (!d.empty())
            out << "<path d=\"" << d << "\" fill=\"none\" " << style << "/>\n";
    };
    // SVG paints in document order: the lines cover the bars, and the dots and rings that follow
    // cover the lines.
    path([](const LevelFunnel::Level& l) { return l.PredictedPass; },
         "stroke=\"#999\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\"");
    path([](const LevelFunnel::Level& l) { return std::optional<double>(l.FirstTryRate()); },
         "stroke=\"#3b6fb6\" stroke-width=\"2\"");
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto& l = levels[i];
        out << "<circle cx=\"" << Format("%.1f", x(i)) << "\" cy=\"" << Format("%.1f", y(l.FirstTryRate()))
            << "\" r=\"4\" fill=\"#3b6fb6\"><title>level " << l.Number << " " << Escape(l.Name) << ": "
            << Percent(l.FirstTryRate()) << " first-try pass</title></circle>\n";
        // Above 40 levels the labels would crowd, so every fifth position gets one, counted by
        // index and not by level number.
        if (levels.size() <= 40 || i % 5 == 0)
            out << "<text x=\"" << Format("%.1f", x(i)) << "\" y=\"276\" text-anchor=\"middle\">" << l.Number
                << "</text>\n";
    }
    for (const LevelFunnel::Level* l : funnel.Disagreements(kDisagreements, kMinPlayersToJudge)) {
        // Disagreements returns pointers into the vector behind Levels(), so the difference is the
        // level's index and the ring meets its dot. Pointers to copies would break this.
        const size_t i = size_t(l - levels.data());
        out << "<circle cx=\"" << Format("%.1f", x(i)) << "\" cy=\"" << Format("%.1f", y(l->FirstTryRate()))
            << "\" r=\"8\" fill=\"none\" stroke=\"#c0392b\" stroke-width=\"2\"/>\n";
    }
    out << "<text x=\"400\" y=\"296\" text-anchor=\"middle\">raw level</text>\n"
        << "<text x=\"60\" y=\"320\">red rings: the levels where players and the difficulty disagree most; "
           "bars "
           "scale "
           "to "
        << maxPlayers << " players</text>\n</svg>\n";
    return out.str();
}

} // namespace pz::collector
