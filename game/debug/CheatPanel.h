#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class CheatMenuEnabler;

// The cheat panel of the development overlay: win the level, add coins and keys, jump to a
// level, reset the save (see Cheats). Drawn only while the CheatMenuEnabler on its object shows
// the panel.
class CheatPanel final : public Component {
public:
    static constexpr int kCoins = 100;

    // Players count levels from 1, as the front end's level row and the level labels do: the
    // panel shows and takes that number, and the cheats work on the raw level under it.
    static int PlayerLevelNumber(int rawLevel);
    static int RawLevel(int playerLevelNumber);
    // The panel's first line: the level being played by its player's number, coins and keys.
    static std::string Summary();

protected:
    void OnFirstStart() override;

private:
    void Draw();

    Ref<CheatMenuEnabler> m_Enabler;
    int m_Level = 0;
    Subscriptions m_Subscriptions;
};

} // namespace pz
