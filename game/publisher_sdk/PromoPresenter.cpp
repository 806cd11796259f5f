/*
 * Shows the consent window, the promotion and the square on behalf of PromoLibrary, and returns
 * the player's answers to it. The presenter registers itself on creation and unregisters on
 * destruction. Update matters only for a scripted promotion, which closes itself through the same
 * path as the close button; the component is enabled for that wait and disabled after it.
 */
#include "game/publisher_sdk/PromoPresenter.h"

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace pz::Quorvane {
namespace {
void SetActive(const Ref<GameObject>& ref, bool active) {
    if (GameObject* go = ref.Get())
        go->SetActive(active);
}
} // namespace

void PromoPresenter::OnCreate() {
    SetActive(m_ConsentWindow, false);
    SetActive(m_ReadMore, false);
    SetActive(m_Promotion, false);
    SetActive(m_Square, false);
    PromoLibrary::SetPresenter(this);
}

void PromoPresenter::OnFirstStart() {
    // A negative time means no close is scheduled. The check keeps Update running if a scripted
    // promotion was shown before the first start.
    if (m_ScriptedCloseAt < 0.0)
        SetEnabled(false);
}

void PromoPresenter::Update() {
    if (m_ScriptedCloseAt < 0.0 || Time::RealTime() + 1e-9 < m_ScriptedCloseAt)
        return;
    // Cleared before closing, so a promotion shown again from within the close can set a new time
    // that nothing here overwrites.
    m_ScriptedCloseAt = -1.0;
    SetEnabled(false);
    OnClosePromotion();
}

void PromoPresenter::OnDestroy() {
    PromoLibrary::SetPresenter(nullptr);
}

void PromoPresenter::ShowConsentWindow() {
    SetActive(m_ReadMore, false);
    SetActive(m_ConsentWindow, true);
}

void PromoPresenter::ShowPromotion() {
    SetActive(m_Promotion, true);
    const PromoLibrary::Options& options = PromoLibrary::GetOptions();
    if (options.scriptedConsent && options.scriptedPromotionSeconds > 0.0) {
        // With 2 seconds set at real time 10, Update closes the promotion on the first frame at
        // about 12 or later.
        m_ScriptedCloseAt = Time::RealTime() + options.scriptedPromotionSeconds;
        SetEnabled(true);
    }
}

void PromoPresenter::ShowSquare(const PromoLibrary::Square& square) {
    if (RectTransform* rect = m_SquareRect.Get()) {
        // A y of 0.25 from the top becomes an anchor at 0.75 from the bottom. Without normalised
        // coordinates the rect keeps its place and only the rotation is applied.
        if (square.normalized) {
            // The library counts y from the top, and places the square by its top-left corner
            // (the thumbnail's slot corner), whatever pivot the content gave it.
            rect->SetAnchors({square.x, 1.0f - square.y}, {square.x, 1.0f - square.y});
            rect->SetPivot({0.0f, 1.0f});
            rect->SetAnchoredPosition({0.0f, 0.0f});
        }
        rect->SetLocalEulerAngles({0.0f, 0.0f, square.rotation});
    }
    SetActive(m_Square, true);
}

void PromoPresenter::RemoveSquare() {
    SetActive(m_Square, false);
}

void PromoPresenter::OnAccept() {
    // The window is hidden before the library hears the answer, so if that call shows a window
    // again, it stays visible.
    SetActive(m_ConsentWindow, false);
    EventLog::Write("ui", {{"window", "consent"}, {"button", "accept"}});
    PromoLibrary::AnswerConsent(true);
}

void PromoPresenter::OnRefuse() {
    SetActive(m_ConsentWindow, false);
    EventLog::Write("ui", {{"window", "consent"}, {"button", "refuse"}});
    PromoLibrary::AnswerConsent(false);
}

void PromoPresenter::OnReadMore() {
    if (GameObject* more = m_ReadMore.Get())
        more->SetActive(!more->ActiveSelf());
}

void PromoPresenter::OnClosePromotion() {
    SetActive(m_Promotion, false);
    PromoLibrary::ClosePromotion();
}

} // namespace pz::Quorvane
