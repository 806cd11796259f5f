#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/PromoLibrary.h"

namespace pz {
class GameObject;
class RectTransform;
} // namespace pz

namespace pz::Quorvane {

// Draws what the publisher's library would draw on a phone: the consent window (accept, refuse,
// read more), the full-screen promotion and the promotional square. Registers as the library's
// presenter while it exists; the buttons answer the library. In a run without a person a
// promotion closes itself after the library's scripted length. Main thread.
class PromoPresenter final : public Component, public PromoLibrary::Presenter {
public:
    // Editor values.
    Ref<GameObject> m_ConsentWindow;
    Ref<GameObject> m_ReadMore; // the longer text, shown by "read more"
    Ref<GameObject> m_Promotion;
    Ref<GameObject> m_Square;
    Ref<RectTransform> m_SquareRect; // moved to where the square is asked for

    void ShowConsentWindow() override;
    void ShowPromotion() override;
    void ShowSquare(const PromoLibrary::Square& square) override;
    void RemoveSquare() override;

    // The buttons.
    void OnAccept();
    void OnRefuse();
    void OnReadMore();
    void OnClosePromotion();

protected:
    void OnCreate() override;
    void OnFirstStart() override;
    void Update() override; // only while a run without a person watches a promotion
    void OnDestroy() override;

private:
    double m_ScriptedCloseAt = -1.0; // real time the watched promotion closes itself
};

} // namespace pz::Quorvane
