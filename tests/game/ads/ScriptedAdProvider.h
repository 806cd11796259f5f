#pragma once

#include <string>
#include <vector>

#include "game/ads/AdProvider.h"

namespace pz::test {

// A provider that does what the test says: refuses or accepts, answers at once (optionally
// twice) or keeps the callback for the test to answer later, reports a rewarded ad ready or not.
class ScriptedAdProvider final : public AdProvider {
public:
    enum class Mode { Hold, AnswerAtOnce, AnswerTwice, Refuse, RefuseAndAnswer };

    Mode mode = Mode::Hold;
    bool answer = true;    // the flag of an immediate answer
    bool available = true; // a rewarded ad is ready
    std::vector<std::string> labels;
    Callback pending;

    bool Init() override { return true; }
    bool ShowInterstitialAd(const std::string& label, Callback callback) override {
        return Show(label, std::move(callback));
    }
    bool ShowRewardedAd(const std::string& label, Callback callback) override {
        return Show(label, std::move(callback));
    }
    bool IsRewardedAdAvailable() override { return available; }

    // Answers the held callback (kept, so a test can answer it again).
    void Answer(bool watched) {
        if (Callback callback = pending)
            callback(watched);
    }

private:
    bool Show(const std::string& label, Callback callback) {
        labels.push_back(label);
        switch (mode) {
        case Mode::Hold:
            pending = std::move(callback);
            return true;
        case Mode::AnswerAtOnce:
            callback(answer);
            return true;
        case Mode::AnswerTwice:
            callback(answer);
            callback(!answer);
            return true;
        case Mode::Refuse:
            return false;
        case Mode::RefuseAndAnswer: // the dormant vendor's way: reports false and refuses
            callback(false);
            return false;
        }
        return false;
    }
};

} // namespace pz::test
