#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace pz::test {

// Records log lines while alive and keeps them off the console.
class LogCapture {
public:
    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return m_Lines; }
    bool Contains(LogLevel level, const std::string& text) const;
    int Count(LogLevel level) const;
    void Clear() { m_Lines.clear(); }

private:
    std::vector<std::pair<LogLevel, std::string>> m_Lines;
    int m_Sink = 0;
    bool m_Silenced;
};

// A fresh engine per test with a scene named "TestScene" active, stepped by fixed frames.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs n frames of dt seconds each (default 1/60 s).
    void Step(int frames = 1, double dt = 1.0 / 60.0);
    // Runs frames until `seconds` of time have passed.
    void Simulate(double seconds, double dt = 1.0 / 60.0);

    std::unique_ptr<Engine> m_Engine;
    std::unique_ptr<LogCapture> m_Log;
};

} // namespace pz::test
