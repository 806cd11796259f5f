#pragma once

#include "engine/core/Component.h"

namespace pz {

// The title screen shown before each level: counts its showings in the player record and asks for
// the banner advertisement each time it opens. Main thread.
class FrontEnd final : public Component {
protected:
    // When started: PlayerData::FrontEndDisplays += 1 and BannerPlayer::Play().
    void OnFirstStart() override;
};

} // namespace pz
