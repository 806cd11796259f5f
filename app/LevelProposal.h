#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pz::app {

// Proposes level records of one mode at one location for `pawzolla generate`. A proposal starts
// from a shipped level of that mode (at that location when there is one), chosen by the seed: its
// props (in an order of the seed's), keys, barriers, coin grids and boss come with it. What makes
// the level harder or easier is then set along one dial, the hardness from 0 to 1, within the
// range the shipped levels of the mode span: the number of stars or hoops and where they hang
// (farther and higher when harder), which of them swing, whether they come one at a time, the
// boss's hit points, the props a cloth must break, the owner's timer. Everything the seed draws is
// drawn once, so two hardnesses of one seed differ only along the dial.
class LevelProposal {
public:
    // The mode names of the command line: "stars", "coin-rush", "hoops", "table-cloth", "boss".
    static const std::vector<std::string>& Modes();

    // levels: the entries of LevelSettings.json; packs: those of LevelPackSettings.json; mode as
    // Modes() names it (the caller has checked it). Fails (Ok() false, Why() says) when the
    // content ships no level of the mode to start from.
    LevelProposal(const nlohmann::ordered_json& levels, const nlohmann::ordered_json& packs,
                  const std::string& mode, const std::string& location, uint32_t seed);

    bool Ok() const { return !m_Template.is_null(); }
    const std::string& Why() const { return m_Why; }
    // The shipped level the proposals start from.
    std::string TemplateId() const;
    // The record at a hardness in [0, 1], with the LevelID `id`.
    nlohmann::ordered_json Record(double hardness, const std::string& id) const;

private:
    struct Range {
        double low = 0.0, high = 0.0;
        double At(double t) const { return low + (high - low) * t; }
    };
    void Survey(const std::vector<const nlohmann::ordered_json*>& shipped);
    nlohmann::ordered_json Placements(double hardness, size_t count) const;

    std::string m_Mode;
    std::string m_Why;
    nlohmann::ordered_json m_Template;
    // The shipped levels' spans.
    Range m_Count, m_X, m_Y, m_Timer, m_Target, m_HitPoints;
    // The seed's draws: per placement (position along the row, height, whether and how it swings),
    // the props' order, one at a time or not.
    std::vector<double> m_Along, m_Up, m_Swing, m_SwingSize;
    std::vector<std::string> m_Props;
    bool m_Sequential = false;
    // How much higher than in the shipped level its keys and coin grids hang (metres), so that a
    // proposal is never a near-copy of the level it starts from.
    double m_Lift = 0.5;
};

} // namespace pz::app
