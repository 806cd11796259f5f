/*
 * Gives access to the engine's clocks and to a wall clock derived from them. The Time functions
 * read the current engine's TimeState and need an engine to exist. WallClock stores the tick value
 * at real time 0 in g_StartTicks and adds the elapsed real time on reading, so setting it moves
 * that base. Ticks count from 0001-01-01.
 */
#include "engine/core/Time.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"

namespace pz {

double Time::GameTime() {
    return Engine::Current().Time().GameTime;
}
float Time::DeltaTime() {
    const TimeState& t = Engine::Current().Time();
    // Inside a fixed step this gives the fixed step length, so the same movement code works in
    // both kinds of update.
    return static_cast<float>(t.InFixedStep ? t.FixedDeltaTime : t.DeltaTime);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(Engine::Current().Time().UnscaledDeltaTime);
}
double Time::RealTime() {
    return Engine::Current().Time().RealTime;
}
float Time::FixedDeltaTime() {
    return static_cast<float>(Engine::Current().Time().FixedDeltaTime);
}
float Time::TimeScale() {
    return static_cast<float>(Engine::Current().Time().TimeScale);
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so game time can stop but not run backwards.
    Engine::Current().Time().TimeScale = scale < 0 ? 0 : scale;
}
uint64_t Time::FrameCount() {
    return Engine::Current().Time().FrameCount;
}

namespace {
// Ticks at real time 0; a fixed default keeps runs without an injected clock reproducible.
int64_t g_StartTicks = WallClock::FromDateTime(2026, 1, 1, 12, 0, 0);

int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // Days since 0001-01-01 in the proleptic Gregorian calendar.
    y -= m <= 2;
    // The year is counted from March, which puts the leap day last. An era is 400 years, or 146097
    // days; the adjustment for negative years makes the division round down.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The two offsets move day 0 first to 1970-01-01, then to 0001-01-01. For that date y becomes
    // 0 and doy 306, and 306 - 719468 + 719162 = 0.
    return static_cast<int64_t>(era) * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;
}
} // namespace

int64_t WallClock::NowTicks() {
    const Engine* e = Engine::TryCurrent();
    // Without an engine the elapsed time is 0, so the base itself is returned.
    const double real = e ? e->Time().RealTime : 0.0;
    return g_StartTicks + static_cast<int64_t>(real * static_cast<double>(TicksPerSecond));
}

void WallClock::Set(int64_t ticks) {
    const Engine* e = Engine::TryCurrent();
    const double real = e ? e->Time().RealTime : 0.0;
    // Subtracts the time already elapsed: set at real time 5 s, the base lies 5 s before ticks,
    // and NowTicks returns ticks at that moment.
    g_StartTicks = ticks - static_cast<int64_t>(real * static_cast<double>(TicksPerSecond));
}

void WallClock::SetToSystemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    Set(FromDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec));
}

// Does no range checks; ParseIso8601 makes its own before relying on the result.
int64_t WallClock::FromDateTime(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * TicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TicksPerSecond;
}

// A day past the month's end runs into the next month: 2026-02-30 counts as March 2nd, which isn't
// before March 1st, so it is refused.
bool WallClock::ParseIso8601(const char* text, int64_t& ticks) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    const int n = std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    // Three fields are a date, five add hours and minutes, six add seconds; absent ones stay 0. A
    // character after the seconds makes seven and fails.
    if (n != 3 && n != 5 && n != 6)
        return false;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return false;
    // February 30th and the like: the day must exist in its month.
    if (FromDateTime(y, mo, d) >= (mo == 12 ? FromDateTime(y + 1, 1, 1) : FromDateTime(y, mo + 1, 1)))
        return false;
    // Written only on success, so a failed parse leaves the caller's value alone.
    ticks = FromDateTime(y, mo, d, h, mi, s);
    return true;
}

} // namespace pz
