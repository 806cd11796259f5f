/*
 * Carries out promotion, square and consent requests on the desktop by passing them to
 * PromoLibrary. Callbacks are wrapped by Proxy first, so an answer from the library's thread is
 * queued on MainThreadExecuter and runs in its update. Initialize must come first, as it installs
 * the drain hook and the error route before loading data. Plain queries return the library's
 * answer directly.
 */
#include "game/publisher_sdk/DesktopPromotion.h"

#include "engine/services/PromoLibrary.h"
#include "game/publisher_sdk/MainThreadExecuter.h"
#include "game/publisher_sdk/QuorvaneLog.h"
#include "game/publisher_sdk/QuorvanePromo.h"

namespace pz::Quorvane {
namespace {

// A callback proxy: runs on the library's thread and only queues. No game-side callback: nothing.
template <typename... Args> std::function<void(Args...)> Proxy(std::function<void(Args...)> callback) {
    if (!callback)
        return nullptr;
    // The queued lambda copies its arguments, even those declared as references, so an error
    // message outlives the library's call. The callback is copied instead of moved because a proxy
    // may be called more than once. With no executer the answer is dropped.
    return [callback = std::move(callback)](Args... args) {
        if (MainThreadExecuter* executer = MainThreadExecuter::instance())
            executer->RunInUpdate([callback, args...] { callback(args...); });
    };
}

} // namespace

void DesktopPromotion::Initialize(Simple onDone) {
    Log(LogLevel::DEBUG, "Desktop SDK native initialized.");
    // The drain hook and the error callback are set before LoadInitialData starts work, so an
    // error raised during loading already has a route to onErrorRaised.
    MainThreadExecuter::SetBeforeDrain(&PromoLibrary::WaitIdle);
    PromoLibrary::SetErrorCallback(Proxy(std::function<void(const std::string&)>(
        [](const std::string& message) { QuorvanePromo::onErrorRaised.Raise(OnErrorRaisedArgs{message}); })));
    Log(LogLevel::DEBUG, "Desktop requesting quorvane crosspromo.");
    PromoLibrary::LoadInitialData(Proxy(std::move(onDone)));
}

GDPROptInStatus DesktopPromotion::IsGDPROptIn() {
    // The library's value is cast straight to the enum, so both must number their states alike.
    const auto status = static_cast<GDPROptInStatus>(PromoLibrary::IsGdprOptin());
    Log(LogLevel::VERBOSE, "Desktop IsGDPR Optin : " + std::to_string(static_cast<int>(status)));
    return status;
}

void DesktopPromotion::ShowQuorvanePromo(Simple closedCallback, IntResult promotionResultCallback,
                                         IntResult) {
    Log(LogLevel::DEBUG, "Desktop requesting quorvane crosspromo.");
    // The library takes the result callback first and the closed callback second, the reverse of
    // this method's order. The third callback is unused here and will not run.
    PromoLibrary::ShowPromotion(Proxy(std::move(promotionResultCallback)), Proxy(std::move(closedCallback)));
}

void DesktopPromotion::ShowSquare(const QuorvaneSquareTransform& t) {
    Log(LogLevel::DEBUG, "Desktop requesting quorvane ShowSquare.");
    // Only x and y of the position and scale are passed, in the field order the library's struct
    // expects.
    PromoLibrary::ShowSquare({t.Position.x, t.Position.y, t.Scale.x, t.Scale.y, t.Rotation, t.UseNormalized});
}

void DesktopPromotion::FetchSquare(Simple squareReadyCallback) {
    Log(LogLevel::DEBUG, "Desktop requesting quorvane FetchSquare.");
    PromoLibrary::FetchSquare(Proxy(std::move(squareReadyCallback)));
}

void DesktopPromotion::RemoveSquare() {
    Log(LogLevel::DEBUG, "Desktop removing quorvane ShowSquare.");
    PromoLibrary::RemoveSquare();
}

bool DesktopPromotion::IsInGDPRCountry() {
    // The answer is whether the library's policy window is enabled; no country is looked up here.
    const bool answer = PromoLibrary::IsPolicyWindowEnabled();
    Log(LogLevel::VERBOSE, std::string("Desktop isInGDPRCountry : ") + (answer ? "True" : "False"));
    return answer;
}

void DesktopPromotion::ShowGDPR(BoolResult callback, IntResult) {
    Log(LogLevel::DEBUG, "Desktop showing GDPR.");
    PromoLibrary::OpenGdprWindow(Proxy(std::move(callback)));
}

int DesktopPromotion::GetGDPRAge() {
    return PromoLibrary::ReturnGDPRAge();
}

std::string DesktopPromotion::GetMenuName() {
    return "GDPR WINDOW";
}

void DesktopPromotion::SetEnableForLowerVersion(bool) {
    Log(LogLevel::DEBUG, "Not implemented in Desktop version");
}

} // namespace pz::Quorvane
