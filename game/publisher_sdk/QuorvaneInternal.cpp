/*
 * Keeps the SDK's shared managers in one registry that every accessor but Reset() builds on first
 * use through Get(). Building it re-enters Get(), because choosing the advertisement back end
 * reads the constants, so the order of steps there matters. Settings and constants are looked up
 * again on each call, while the two owned managers live until Reset().
 */
#include "game/publisher_sdk/QuorvaneInternal.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/publisher_sdk/AnalyticsManager.h"
#include "game/publisher_sdk/DebugAdvertisementManager.h"
#include "game/publisher_sdk/FairBidManager.h"
#include "game/publisher_sdk/GameInfos.h"
#include "game/publisher_sdk/InternalAdvertisementManager.h"
#include "game/publisher_sdk/InternalCrossPromoManager.h"
#include "game/publisher_sdk/QuorvaneCustomConstants.h"

namespace pz::Quorvane {
namespace {

struct Registry {
    std::unique_ptr<InternalAnalyticsManager> analytics;
    std::unique_ptr<Internal::AdvertisementManager> advertisement;
    std::unique_ptr<QuorvaneCustomConstants> defaultConstants;
    Ref<Internal::CrossPromoManager> crossPromo;
    bool settingsMissingSaid = false;
};
std::unique_ptr<Registry> g_Registry;

// The mediation back end, or the development one where the constants ask for it.
std::unique_ptr<AdvertisementBase> MakeAdvertisementBackEnd() {
    if (QuorvaneInternal::ConfigurationConstants().DebugAdvertisement) {
        Log::Info(
            "QuorvaneSDK > the constants ask for the debug advertisement manager: no mediation is used.");
        return std::make_unique<DebugAdvertisementManager>();
    }
    return std::make_unique<FairBidManager>();
}

// Resources belong to the running engine, so they are looked up at each use rather than kept.
Registry& Get() {
    if (!g_Registry) {
        // Set before it is filled: the steps below call Get() again, and with a null pointer each
        // call would start another build without end.
        g_Registry = std::make_unique<Registry>();
        // Must precede the choice of back end: with no constants resource,
        // ConfigurationConstants() dereferences this pointer, and its initial DebugAdvertisement
        // of false selects FairBidManager.
        g_Registry->defaultConstants = std::make_unique<QuorvaneCustomConstants>();
        g_Registry->analytics = std::make_unique<InternalAnalyticsManager>();
        g_Registry->advertisement =
            std::make_unique<Internal::AdvertisementManager>(MakeAdvertisementBackEnd());
        QuorvaneInternal::ConfigurationObject();
    }
    return *g_Registry;
}

} // namespace

const GameInfos* QuorvaneInternal::ConfigurationObject() {
    Registry& r = Get();
    if (Resources::Exists(SettingsPath))
        return Resources::Load<GameInfos>(SettingsPath);
    // The flag lives in the registry, so after Reset() the warning can appear once more.
    if (!r.settingsMissingSaid) {
        r.settingsMissingSaid = true;
        Log::Warning(std::string("QuorvaneSDK > no \"") + SettingsPath +
                     "\" resource: the managers that read identifiers find none.");
    }
    return nullptr;
}

const QuorvaneCustomConstants& QuorvaneInternal::ConfigurationConstants() {
    Registry& r = Get();
    // A resource that exists but loads as null also falls through to the defaults.
    if (Resources::Exists(ConstantsPath))
        if (const QuorvaneCustomConstants* c = Resources::Load<QuorvaneCustomConstants>(ConstantsPath))
            return *c;
    return *r.defaultConstants;
}

Internal::AdvertisementManager& QuorvaneInternal::Advertisement() {
    return *Get().advertisement;
}

InternalAnalyticsManager& QuorvaneInternal::Analytics() {
    return *Get().analytics;
}

Internal::CrossPromoManager* QuorvaneInternal::CrossPromo() {
    return Get().crossPromo.Get();
}

void QuorvaneInternal::SetCrossPromo(Internal::CrossPromoManager* manager) {
    Get().crossPromo = Ref<Internal::CrossPromoManager>(manager);
}

// Destroys the owned managers, so references taken from Advertisement() or Analytics() dangle
// afterwards; the next accessor call builds a new registry and chooses the back end afresh.
void QuorvaneInternal::Reset() {
    g_Registry.reset();
}

} // namespace pz::Quorvane
