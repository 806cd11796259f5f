/*
 * Reports one level to the analytics manager under a name formatted once, in the constructor.
 * ProgressionStart notes the time; ProgressionComplete and ProgressionFailed send their event with
 * a score of 0 and then the elapsed time through PostTime. The other methods send custom events
 * whose names contain the formatted level name. The order of calls is not checked.
 */
#include "game/publisher_sdk/Level.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Time.h"
#include "game/publisher_sdk/AnalyticsManager.h"

namespace pz {

std::string Level::FormatName(const std::string& levelNumber) {
    // all_of is true for an empty range, so without the first test an empty name would become
    // "Level_0000" instead of "Level_". The cast is needed because isdigit is undefined for
    // negative char values.
    const bool digits = !levelNumber.empty() &&
                        std::all_of(levelNumber.begin(), levelNumber.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    // "7" gets three zeros and becomes "Level_0007". The size test also keeps the unsigned
    // subtraction from wrapping on longer names.
    if (digits && levelNumber.size() < 4)
        return "Level_" + std::string(4 - levelNumber.size(), '0') + levelNumber;
    return "Level_" + levelNumber;
}

// The formatted name is made from the member, as the parameter has been moved from by then; this
// relies on m_LevelNumber being declared first. The analytics manager is held by reference and
// must outlive the level.
Level::Level(InternalAnalyticsManager& analyticsManager, std::string levelNumber)
    : m_AnalyticsManager(analyticsManager), m_LevelNumber(std::move(levelNumber)),
      m_FormattedLevelNumber(FormatName(m_LevelNumber)) {}

ILevel& Level::ProgressionStart() {
    // A second start overwrites the first, so the time then counts from the latest one.
    m_LevelStartedDate = Time::RealTime();
    m_AnalyticsManager.LevelStarted(m_FormattedLevelNumber);
    return *this;
}

ILevel& Level::ProgressionComplete() {
    m_AnalyticsManager.LevelPassed(m_FormattedLevelNumber, 0);
    return PostTime();
}

ILevel& Level::ProgressionFailed() {
    m_AnalyticsManager.LevelFailed(m_FormattedLevelNumber, 0);
    return PostTime();
}

ILevel& Level::PostTime() {
    // The subtraction is done in double and only the difference is narrowed, which keeps short
    // times exact late in a long run. With no start noted, the value is the whole real time.
    m_AnalyticsManager.CustomEvent("Time:" + m_FormattedLevelNumber,
                                   static_cast<float>(Time::RealTime() - m_LevelStartedDate));
    return *this;
}

ILevel& Level::Score(int score) {
    // Sent under the bare level name, which Reset also uses, with the value 0.
    m_AnalyticsManager.CustomEvent(m_FormattedLevelNumber, static_cast<float>(score));
    return *this;
}

ILevel& Level::Progression(int percentage) {
    m_AnalyticsManager.CustomEvent("Progression:" + m_FormattedLevelNumber, static_cast<float>(percentage));
    return *this;
}

ILevel& Level::EarnMoney(int earnedValue, int totalValue) {
    m_AnalyticsManager.CustomEvent("ClaimableMoney:" + m_FormattedLevelNumber,
                                   static_cast<float>(earnedValue));
    m_AnalyticsManager.CustomEvent("TotalMoney:" + m_FormattedLevelNumber, static_cast<float>(totalValue));
    return *this;
}

ILevel& Level::Reset() {
    m_AnalyticsManager.CustomEvent(m_FormattedLevelNumber, 0.0f);
    return *this;
}

ILevel& Level::Skip() {
    m_AnalyticsManager.CustomEvent("Skip:" + m_FormattedLevelNumber, 0.0f);
    return *this;
}

ILevel& Level::CustomEvent(const std::string& eventName) {
    // Here the level comes first, as in "Level_0012:door"; the built-in events put their prefix
    // before it.
    m_AnalyticsManager.CustomEvent(m_FormattedLevelNumber + ":" + eventName);
    return *this;
}

ILevel& Level::CustomEvent(const std::string& eventName, float eventValue) {
    m_AnalyticsManager.CustomEvent(m_FormattedLevelNumber + ":" + eventName, eventValue);
    return *this;
}

} // namespace pz
