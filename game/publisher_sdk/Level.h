#pragma once

#include <string>

namespace pz {

class InternalAnalyticsManager;

// A level as analytics see it; every operation returns the level, for chaining.
class ILevel {
public:
    virtual ~ILevel() = default;
    virtual ILevel& ProgressionStart() = 0;
    virtual ILevel& ProgressionComplete() = 0;
    virtual ILevel& ProgressionFailed() = 0;
    virtual ILevel& PostTime() = 0;
    virtual ILevel& Score(int score) = 0;
    virtual ILevel& Progression(int percentage) = 0;
    virtual ILevel& EarnMoney(int earnedValue, int totalValue) = 0;
    virtual ILevel& Reset() = 0;
    virtual ILevel& Skip() = 0;
    virtual ILevel& CustomEvent(const std::string& eventName) = 0;
    virtual ILevel& CustomEvent(const std::string& eventName, float eventValue) = 0;
};

// Names a level uniformly ("Level_" and the name, an all-digit name padded to four digits) and
// times it from its progression start, in unscaled time. Main thread only.
class Level final : public ILevel {
public:
    Level(InternalAnalyticsManager& analyticsManager, std::string levelNumber);

    // "Level_0012" for "12", "Level_12345" for "12345", "Level_Boss" for "Boss".
    static std::string FormatName(const std::string& levelNumber);

    const std::string& LevelNumber() const { return m_LevelNumber; }
    const std::string& FormattedName() const { return m_FormattedLevelNumber; }

    ILevel& ProgressionStart() override;
    ILevel& ProgressionComplete() override;
    ILevel& ProgressionFailed() override;
    ILevel& PostTime() override;
    ILevel& Score(int score) override;
    ILevel& Progression(int percentage) override;
    ILevel& EarnMoney(int earnedValue, int totalValue) override;
    ILevel& Reset() override;
    ILevel& Skip() override;
    ILevel& CustomEvent(const std::string& eventName) override;
    ILevel& CustomEvent(const std::string& eventName, float eventValue) override;

private:
    InternalAnalyticsManager& m_AnalyticsManager;
    std::string m_LevelNumber;
    std::string m_FormattedLevelNumber;
    double m_LevelStartedDate = 0;
};

} // namespace pz
