/*
 * Owns the log capture and lists its lines on each overlay draw. The log is made in OnCreate,
 * ahead of the subscription in OnFirstStart, so Draw can use it without a null test.
 */
#include "game/debug/ConsolePanel.h"

#include "engine/debugui/DebugOverlay.h"
#include "engine/debugui/DebugUI.h"

namespace pz {

void ConsolePanel::OnCreate() {
    m_Log = std::make_unique<ConsoleLog>();
}

void ConsolePanel::OnFirstStart() {
    m_Subscriptions += DebugOverlay::OnDraw.Subscribe([self = Ref<ConsolePanel>(this)] {
        if (ConsolePanel* panel = self.Get())
            panel->Draw();
    });
}

void ConsolePanel::Draw() {
    if (DebugUI::Begin("Console", {10, 560, 520, 390})) {
        if (DebugUI::Button("Clear"))
            m_Log->Clear();
        DebugUI::SameLine();
        // Clear does not reset this total, so it can exceed the number of lines listed.
        DebugUI::Text(std::to_string(m_Log->TotalLines()) + " lines logged");
        DebugUI::BeginScroll("lines", 0);
        // Lines() returns a copy made under the log's lock, so other threads can go on logging
        // while it is drawn.
        for (const ConsoleLog::Line& line : m_Log->Lines()) {
            switch (line.level) {
            case LogLevel::Info:
                DebugUI::Text(line.text);
                break;
            case LogLevel::Warning:
                DebugUI::Text(line.text, {1.0f, 0.8f, 0.3f});
                break;
            case LogLevel::Error:
                DebugUI::Text(line.text, {1.0f, 0.4f, 0.4f});
                break;
            }
        }
        DebugUI::EndScroll();
    }
    DebugUI::End();
}

} // namespace pz
