#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/debug/ConsoleLog.h"

namespace pz {

// The console panel of the development overlay: the log lines since the debug tools were
// created, coloured by level, newest at the bottom.
class ConsolePanel final : public Component {
public:
    const ConsoleLog& GetLog() const { return *m_Log; }

protected:
    // When created: starts capturing, so lines logged before the overlay first opens are there.
    void OnCreate() override;
    // When first started: draws whenever the overlay does.
    void OnFirstStart() override;

private:
    void Draw();

    std::unique_ptr<ConsoleLog> m_Log;
    Subscriptions m_Subscriptions;
};

} // namespace pz
