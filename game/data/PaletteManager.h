#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/PaletteAssociation.h"

namespace pz {

// Pushes the colours and biases of the applied palette associations into their materials every
// frame, so palette edits and switches show at once. One per game scene (Instance). Because
// materials are shared, two applied associations on one material overwrite each other: the
// later one in the list wins.
class PaletteManager final : public Component {
public:
    // The manager created last, cleared when it is destroyed.
    static PaletteManager* Instance();

    std::vector<Ref<pz::PaletteAssociation>> Database;           // every association available
    std::vector<Ref<pz::PaletteAssociation>> PaletteAssociation; // the ones applied, in order

    // Replaces the applied associations by those named, in order (exact asset names). An
    // unknown name logs "Unable to find palette preset <name>" and is skipped. An empty list
    // stops all writes; the materials keep their last values.
    static void Load(const std::vector<std::string>& palettes);

    // Writes every applied association into its material now (the frame does it too).
    void ApplyPalettes();

protected:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadNamed(const std::vector<std::string>& palettes);

    std::set<uint64_t> m_ReportedOversized; // palettes already reported as too long
};

} // namespace pz
