#pragma once

#include <cstdint>

namespace pz {

// Time of the current engine. Game time is scaled frame time; real time counts from start-up and
// advances with the frames the application (or a test) feeds the engine.
class Time {
public:
    static double GameTime();
    // The frame's scaled time step; inside a physics step, the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double RealTime();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static uint64_t FrameCount();
};

// The local wall clock as 64-bit counts of 100-nanosecond ticks since 0001-01-01. It starts at
// an injected local time and advances with real time, so headless runs are reproducible.
class WallClock {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;

    static int64_t NowTicks();
    // Sets the clock so that it reads `ticks` now.
    static void Set(int64_t ticks);
    // Sets the clock from the machine's local time.
    static void SetToSystemLocalTime();

    static int64_t FromDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Parses "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS"; false on bad text.
    static bool ParseIso8601(const char* text, int64_t& ticks);
    static int64_t StartOfDay(int64_t ticks) { return ticks - ticks % TicksPerDay; }
};

} // namespace pz
