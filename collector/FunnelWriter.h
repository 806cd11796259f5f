#pragma once

#include <string>

#include "collector/LevelFunnel.h"

namespace pz::collector {

// The funnel as people read it: a Markdown table, an SVG chart and an aligned terminal table.
class FunnelWriter {
public:
    static std::string Markdown(const LevelFunnel& funnel);
    static std::string Svg(const LevelFunnel& funnel);
    static std::string Terminal(const LevelFunnel& funnel);
    // One line per level where observed and predicted disagree most.
    static std::string DisagreementLines(const LevelFunnel& funnel);
};

} // namespace pz::collector
