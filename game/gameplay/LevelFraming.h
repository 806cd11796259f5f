#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace pz {

class Camera;
class GameObject;

// Frames the table for whatever screen the game has: at every level start it gathers what the
// player must see (the cat, the props on the table, every star, key, coin and hoop at both ends
// of its swing, the boss, the owner's whole walk), fits that to the screen's safe area with the
// composition's margins (CameraFraming: the aim stays and the camera moves; then the lens shifts
// the picture to where play puts the action, eased in at the first drag, since until then the
// front end's title covers the top of the screen) and writes one "camera" line to the event log
// with where each of them lands on the screen in play. It only moves the camera and its lens:
// nothing in play reads either (a drag moves the paw by its share of the screen, whatever the
// camera shows). Later, a change of the screen's size (a resized window) frames the same content
// again. One per game scene. Main thread.
class LevelFraming final : public Component {
public:
    // An axis-aligned box in world space.
    struct Box {
        Vector3 min{0.0f};
        Vector3 max{0.0f};
        bool valid = false;
        void Add(const Box& other);
        void Add(const Vector3& point);
    };

    // Scene wiring: 0 frames ordinary levels, 1 table-cloth levels (the builder sets them).
    std::array<Ref<Camera>, 2> m_Cameras;
    // Editor values, in fractions of the safe area: the band across its top kept for the HUD, the
    // strip along its bottom kept for the banner, and the margin kept free inside what is left.
    float m_TopBand = 0.13f;
    float m_BottomBand = 0.07f;
    float m_Margin = 0.04f;
    // Where the camera stands when the screen is taller than the action needs: at the height that
    // would put the action here (1 under the HUD's band, 0 on the banner's strip), within the
    // height band below.
    float m_VerticalAnchor = 0.75f;
    // Where the lens then moves the action, whatever the camera's height: 1 right under the
    // HUD's band (with the margin), so a tall screen's room to spare lies below the table and
    // not as empty wall and ceiling above it.
    float m_LensAnchor = 1.0f;
    // Seconds the lens takes to move from the start's picture (the camera's own, under the front
    // end's title) to the play's when the first drag starts the level.
    float m_LensEase = 0.5f;
    // The widest shape (width / height) the framed area takes: a wider safe area is narrowed to
    // a centred column of this shape, as the HUD's is. 0: any.
    float m_MaxAspect = 0.0f;
    // World heights the camera stays between where the fit allows: above the table top, so it
    // never looks at the action from under the floor, and under the ceiling.
    float m_MinCameraHeight = 0.4f;
    float m_MaxCameraHeight = 2.7f;

    // The framing of the last level start, in world space (for tests and the debug tools).
    const Box& CatBounds() const { return m_Cat; }
    const Box& PropBounds() const { return m_Props; }
    const std::vector<Box>& PickupBounds() const { return m_Pickups; }
    const Box& BossBounds() const { return m_Boss; }
    const Box& OwnerBounds() const { return m_Owner; }

protected:
    void OnFirstStart() override; // subscribes to the level's resets
    void Update() override;       // frames again when the screen's size changed; eases the lens
    void OnDestroy() override;

private:
    void OnReset();
    void OnActivate();
    // The lens between the start's picture and the play's, as far as the ease has got.
    Vector2 CurrentLensShift() const;
    // The end-of-frame half of a reset: after the table cloth has set the table up.
    static Routine FrameAtEndOfFrame(Ref<LevelFraming> self);
    void Gather();
    Camera* ActiveCamera() const;
    void Frame();
    void WriteCameraLine() const;

    Box m_Cat, m_Props, m_Boss, m_Owner;
    std::vector<Box> m_Pickups;
    Vector2 m_PlayShift{0.0f};
    bool m_Playing = false;
    float m_Eased = 1.0f; // 0 when the first drag came, 1 once the lens has arrived
    int m_FramedWidth = 0;
    int m_FramedHeight = 0;
    RoutineHandle m_Framing;
    Subscriptions m_Subscriptions;
};

} // namespace pz
