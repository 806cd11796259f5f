#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace pz {
class ScriptedInputSource;
class Engine;
} // namespace pz

namespace pz::app {

// The platform services of one run, added to the engine in frame order: input (mouse, touch or
// a script), the UI, physics, and with a window also drawing and sound. Headless runs have no
// window, renderer or audio device.
class Platform {
public:
    // Null with `error` set when the window or the input script cannot be opened.
    static std::unique_ptr<Platform> Create(const AppOptions& options, Engine& engine, std::string* error);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Window events of this frame; false when the user closed the window.
    bool PumpEvents();
    // Shows the frame drawn during the tick.
    void Present();
    // The input script reached its end.
    bool InputEnded() const;
    // The input script ends itself, so it, not a default length, stops the run.
    bool InputHasEnd() const;
    // The run's input script; null when the input is a person's.
    ScriptedInputSource* Script() const;
    // Logs the frames a second the window drew (nothing headless).
    void LogFrameRate() const;
    // Saves the last drawn frame; false (with a message) headless or on failure.
    bool SaveScreenshot(const std::string& path);
    bool HasWindow() const;

private:
    struct Impl;
    explicit Platform(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
};

} // namespace pz::app
