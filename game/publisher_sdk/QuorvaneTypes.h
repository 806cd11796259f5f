#pragma once

#include <string>

#include "engine/core/Math.h"

// The records and enumerations the cross-promotion and consent bridge shares with the game.
namespace pz::Quorvane {

enum class GDPROptInStatus { GDPR_ACCEPTED = 0, GDPR_REFUSED = 1, GDPR_FIRST_LAUNCH = 2 };

enum class PromotionResultEnum {
    PROMOTION_LOADED = 0,
    PROMOTION_LOADED_WITH_VIDEO = 1,
    PROMOTION_FAILED_UNDEFINED_ERROR = 2,
    __PROMOTION_GDPR_ACCEPTED = 3,
    __PROMOTION_GDRP_REFUSED = 4,
    PROMOTION_FAILED_ALREADY_IN_PROGRESS = 5,
};

enum class TrackingResultEnum {
    ATT_DISABLED = 0,
    FIST_FLOW_REFUSED = 1,
    FIST_FLOW_ACCEPTED = 2,
    SECOND_FLOW_A_CUSTOM_WINDOW_REFUSED = 3,
    SECOND_FLOW_A_NATIVE_WINDOW_ACCEPTED = 4,
    SECOND_FLOW_A_NATIVE_WINDOW_REFUSED = 5,
    SECOND_FLOW_B_CUSTOM_WINDOW_REFUSED = 6,
    SECOND_FLOW_B_NATIVE_WINDOW_ACCEPTED = 7,
    SECOND_FLOW_B_NATIVE_WINDOW_REFUSED = 8,
};

enum class LogLevel { VERBOSE = 0, DEBUG = 1, WARNING = 2, ERROR = 3, NONE = 4 };

struct OnGDPRResultArgs {
    bool HasBeenAccepted = false;
};
struct OnPromotionResultArgs {
    PromotionResultEnum PromotionResult = PromotionResultEnum::PROMOTION_LOADED;
};
struct OnErrorRaisedArgs {
    std::string Message;
};
struct OnTrackingResultsArgs {
    TrackingResultEnum SkAdNetworkResult = TrackingResultEnum::ATT_DISABLED;
};

// Where the promotional square goes: screen coordinates, or normalised ones (0 to 1, y counted
// from the top as the library counts it) when UseNormalized.
struct QuorvaneSquareTransform {
    Vector3 Position{0.0f, 0.0f, 0.0f};
    Vector2 Scale{1.0f, 1.0f};
    float Rotation = 0.0f;
    bool UseNormalized = false;

    QuorvaneSquareTransform() = default;
    QuorvaneSquareTransform(Vector3 position, Vector2 scale, float rotation)
        : Position(position), Scale(scale), Rotation(rotation) {}
    QuorvaneSquareTransform(Vector2 position, bool normalized)
        : Position{position.x, position.y, 0.0f}, UseNormalized(normalized) {}
};

} // namespace pz::Quorvane
