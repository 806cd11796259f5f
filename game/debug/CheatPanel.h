#pragma once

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

protected:
    void OnFirstStart() override;

private:
    void Draw();

    Ref<CheatMenuEnabler> m_Enabler;
    int m_Level = 0;
    Subscriptions m_Subscriptions;
};

} // namespace pz
