/*
 * Measures world-space boxes around a level's content after each reset, asks CameraFraming for a
 * camera position and lens shift that fit them on the screen, and logs where they land. A reset
 * starts an end-of-frame routine that runs Gather, Frame and WriteCameraLine in that order, since
 * the last two read the boxes that Gather stores. Update calls Frame again when the screen size
 * changes and reuses the same boxes. The lens shift that Frame computes is held back until
 * OnActivate, after which Update eases it in.
 */
#include "game/gameplay/LevelFraming.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFraming.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/flow/SafeArea.h"
#include "game/gameplay/CatAgent.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/OwnerAgent.h"
#include "game/gameplay/PickupKey.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/PropRespawner.h"
#include "game/gameplay/SinMovement.h"
#include "game/gameplay/TableClothController.h"

namespace pz {

namespace {
using Box = LevelFraming::Box;

// What the renderers of an object's tree cover, relative to the object's own position, so the
// same shape can be placed wherever its path takes it.
Box ShapeAround(const GameObject& object, bool includeInactive) {
    // Stays invalid when no renderer has a mesh. Box::Add and AddCorners skip such a box, so an
    // empty object adds nothing to the framing.
    Box box;
    const Vector3 origin = object.GetTransform().Position();
    for (const MeshRenderer* renderer : object.GetComponentsInChildren<MeshRenderer>(includeInactive)) {
        if (!renderer->GetMesh())
            continue;
        const Mesh::Bounds& local = renderer->GetMesh()->GetBounds();
        const Matrix4 toWorld = renderer->GetTransform().LocalToWorldMatrix();
        // All eight corners are transformed because under rotation any of them can become an
        // extreme. Bits 0, 1 and 2 of the index pick max over min on x, y and z: corner 5 (binary
        // 101) is max x, min y, max z.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{(corner & 1) ? local.max.x : local.min.x,
                            (corner & 2) ? local.max.y : local.min.y,
                            (corner & 4) ? local.max.z : local.min.z};
            // Subtracts the position alone, so the object's rotation and scale remain part of the
            // shape.
            box.Add(Vector3(toWorld * Vector4(p, 1.0f)) - origin);
        }
    }
    return box;
}

// The valid flag is copied with the box, so an invalid shape stays invalid wherever it is moved.
Box Shifted(const Box& box, const Vector3& by) {
    Box out = box;
    out.min += by;
    out.max += by;
    return out;
}

// The shape at every end of its swing: each slot of a path adds nothing or its whole offset.
Box AlongPath(const Box& shape, const Vector3& start, const std::vector<Vector3>& offsets) {
    Box out;
    // One end for each subset of the offsets: none gives 1 end, the start itself, and 3 give 8.
    // The cap of 4 limits this to 16 ends; later offsets are ignored.
    const size_t ends = size_t{1} << std::min<size_t>(offsets.size(), 4);
    for (size_t mask = 0; mask < ends; ++mask) {
        Vector3 at = start;
        for (size_t i = 0; i < offsets.size() && i < 4; ++i)
            if (mask & (size_t{1} << i))
                at += offsets[i];
        out.Add(Shifted(shape, at));
    }
    return out;
}

// A floating thing where it stands now, or along its whole swing when it has one.
Box Floating(const GameObject& object) {
    const Box shape = ShapeAround(object, false);
    const SinMovement* path = object.GetComponent<SinMovement>();
    if (!path || !path->Running())
        return Shifted(shape, object.GetTransform().Position());
    std::vector<Vector3> offsets;
    // Slots without a positive cycle duration add no offset. If that leaves none, the box covers
    // the starting position alone.
    for (const SinMovement::MovementEntry& slot : path->m_Movements)
        if (slot.cycleDuration > 0.0f)
            offsets.push_back(slot.movementOffset);
    // Measured from the path's starting position and not the current one, so the place of the box
    // does not depend on how far the swing has got.
    return AlongPath(shape, path->StartingPosition(), offsets);
}

// Stars waiting their turn are hidden and not placed yet: they stand where their record says.
Box Star(const PickupStar& star, const LevelSettings* level) {
    const GameObject& object = star.GetGameObject();
    // A star whose Id matches no record in the level is measured where it stands, like any other
    // floating object.
    if (!level || star.Id < 0 || star.Id >= static_cast<int>(level->stars.size()))
        return Floating(object);
    const LevelSettings::StarSetup& s = level->stars[static_cast<size_t>(star.Id)];
    std::vector<Vector3> offsets;
    if (s.cycleDuration > 0.0f)
        offsets.push_back(Vector3(s.movement.x, s.movement.y, 0.0f));
    // Inactive renderers count here, because a star waiting its turn is switched off and could
    // otherwise yield an empty shape.
    return AlongPath(ShapeAround(object, true), Vector3(s.location.x, s.location.y, 0.0f), offsets);
}

void AddCorners(const Box& box, std::vector<Vector3>& points) {
    // An invalid box still holds numbers in min and max, zeros by default, and would pull the fit
    // towards a place where nothing stands.
    if (!box.valid)
        return;
    for (int corner = 0; corner < 8; ++corner)
        points.emplace_back((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                            (corner & 4) ? box.max.z : box.min.z);
}

// Whole pixels from the bottom-left that cover the box as the camera sees it.
nlohmann::ordered_json ScreenRect(const Camera& camera, const Box& box) {
    // Needs a valid box: without corners the limits below would stay at plus and minus 1e9.
    // WriteCameraLine checks this before each call.
    std::vector<Vector3> corners;
    AddCorners(box, corners);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector3& corner : corners) {
        const Vector3 p = camera.WorldToScreenPoint(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Rounds outwards so that partly covered pixels count: x from 10.4 to 20.2 gives left 10 and
    // width 21 - 10 = 11.
    const int left = static_cast<int>(std::floor(x0)), bottom = static_cast<int>(std::floor(y0));
    return nlohmann::ordered_json::array(
        {left, bottom, static_cast<int>(std::ceil(x1)) - left, static_cast<int>(std::ceil(y1)) - bottom});
}
} // namespace

void LevelFraming::Box::Add(const Vector3& point) {
    if (!valid) {
        // The first point replaces both ends, so the zero defaults do not stretch the box to the
        // world origin.
        min = max = point;
        valid = true;
        return;
    }
    min = glm::min(min, point);
    max = glm::max(max, point);
}

void LevelFraming::Box::Add(const Box& other) {
    if (!other.valid)
        return;
    // The two opposite corners are enough, since both boxes are aligned to the same axes.
    Add(other.min);
    Add(other.max);
}

void LevelFraming::OnFirstStart() {
    // The first-time experience resets through the same event.
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { OnReset(); });
    m_Subscriptions += LevelManager::OnActivateGame.Subscribe([this] { OnActivate(); });
}

void LevelFraming::OnDestroy() {
    // The handlers capture this, so they have to go before the component does. A framing routine
    // still waiting checks its own Ref when it wakes.
    m_Subscriptions.Clear();
}

void LevelFraming::OnReset() {
    // Puts CurrentLensShift back to zero until the next OnActivate, so the new level opens with
    // the unshifted picture.
    m_Playing = false;
    StopRoutine(m_Framing); // two resets in one frame frame once
    m_Framing = StartRoutine(FrameAtEndOfFrame(this));
}

// Static and given a Ref, so that a component destroyed during the wait is noticed afterwards
// instead of being used through a dangling this.
Routine LevelFraming::FrameAtEndOfFrame(Ref<LevelFraming> self) {
    // The table cloth sets its table and props up at the end of the reset's frame; this routine
    // is launched after its own (the controller subscribes first), so it sees them in place.
    co_await WaitForEndOfFrame();
    if (!self)
        co_return;
    self->Gather();
    self->Frame();
    self->WriteCameraLine();
}

void LevelFraming::OnActivate() {
    // A repeated activation must not restart an ease that is under way or done.
    if (m_Playing)
        return;
    m_Playing = true;
    m_Eased = m_LensEase > 0.0f ? 0.0f : 1.0f;
}

Vector2 LevelFraming::CurrentLensShift() const {
    if (!m_Playing)
        return Vector2(0.0f);
    const float t = std::clamp(m_Eased, 0.0f, 1.0f);
    // Smoothstep, which starts and ends at zero speed. A quarter of the way through, the factor is
    // 0.0625 * 2.5, about 0.16 of the shift; halfway it is exactly 0.5.
    return m_PlayShift * (t * t * (3.0f - 2.0f * t));
}

void LevelFraming::Update() {
    // The framed size starts at 0 by 0, so this also holds on the first Update if nothing has been
    // framed yet.
    if (Screen::Width() != m_FramedWidth || Screen::Height() != m_FramedHeight)
        Frame();
    if (m_Playing && m_Eased < 1.0f) {
        // Unscaled time keeps the lens moving while the game is slowed. With an ease of 0.5 s, a
        // frame of 0.1 s adds 0.2; the min makes the last step end at exactly 1.
        m_Eased = std::min(1.0f, m_Eased + Time::UnscaledDeltaTime() / m_LensEase);
        if (Camera* camera = ActiveCamera())
            camera->SetLensShift(CurrentLensShift());
    }
}

void LevelFraming::Gather() {
    // Everything is emptied first, so content missing from this level leaves no box behind from
    // the previous one.
    m_Cat = m_Props = m_Boss = m_Owner = Box{};
    m_Pickups.clear();
    const LevelManager* manager = LevelManager::Instance();
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (manager)
        if (const CatAgent* cat = manager->Cat())
            m_Cat = Floating(cat->GetGameObject());
    if (const PropRespawner* spawner = PropRespawner::Instance()) {
        // The props merge into one box, while coins, hoops, stars and the key below each keep
        // their own and so get separate rectangles in the log.
        for (const Ref<GameObject>& prop : spawner->Props())
            if (const GameObject* go = prop.Get(); go && !go->IsDestroying() && go->ActiveInHierarchy())
                m_Props.Add(Floating(*go));
        for (const Ref<GameObject>& coin : spawner->SpawnedCoins())
            if (const GameObject* go = coin.Get(); go && !go->IsDestroying() && go->ActiveInHierarchy())
                m_Pickups.push_back(Floating(*go));
        for (const Ref<GameObject>& hoop : spawner->SpawnedHoops())
            if (const GameObject* go = hoop.Get(); go && !go->IsDestroying() && go->ActiveInHierarchy())
                m_Pickups.push_back(Floating(*go));
        if (const GameObject* boss = spawner->Boss(); boss && !boss->IsDestroying())
            m_Boss = Floating(*boss);
    }
    // Hidden stars are taken too, so a level that shows them one by one is already framed for the
    // later ones.
    for (const Ref<PickupStar>& star : LevelManager::Stars())
        if (const PickupStar* s = star.Get())
            m_Pickups.push_back(Star(*s, level));
    if (manager)
        if (const PickupKey* key = manager->m_Key.Get(); key && key->GetGameObject().ActiveInHierarchy())
            m_Pickups.push_back(Floating(key->GetGameObject()));
    if (manager)
        if (const OwnerAgent* owner = manager->Owner()) {
            // From where it stands to the end of its walk, along its forward axis.
            const Transform& t = owner->GetTransform();
            const Box shape = ShapeAround(owner->GetGameObject(), false);
            m_Owner = AlongPath(shape, t.Position(), {t.Forward() * owner->WalkDistance});
        }
}

Camera* LevelFraming::ActiveCamera() const {
    const TableClothController* cloth = TableClothController::Instance();
    const bool clothLevel = cloth && cloth->ClothLevel();
    // May be null when the slot is not wired; callers check. Without a cloth controller the
    // ordinary camera is used.
    return m_Cameras[clothLevel ? 1 : 0].Get();
}

void LevelFraming::Frame() {
    // Stored before the camera check, so a missing camera does not make Update call Frame again on
    // every frame.
    m_FramedWidth = Screen::Width();
    m_FramedHeight = Screen::Height();
    Camera* camera = ActiveCamera();
    if (!camera)
        return;
    std::vector<Vector3> points;
    AddCorners(m_Cat, points);
    AddCorners(m_Props, points);
    AddCorners(m_Boss, points);
    AddCorners(m_Owner, points);
    for (const Box& pickup : m_Pickups)
        AddCorners(pickup, points);

    const float width = static_cast<float>(m_FramedWidth), height = static_cast<float>(m_FramedHeight);
    // A wide window keeps the portrait composition: the content fits the centred column the HUD
    // keeps, and the room beyond it fills the sides.
    const Rect safe = SafeArea::Fit(Screen::SafeArea(), m_MaxAspect);
    // The margin is the same on every side, a fraction of the safe area's narrower side.
    const float margin = m_Margin * std::min(safe.width, safe.height);
    // Pixel y grows upwards. With the default fractions and a safe area of 1000 by 2000 at y 0,
    // the margin is 40, top is 2000 * 0.87 - 40 = 1700 and bottom is 2000 * 0.07 + 40 = 180.
    const float top = safe.y + safe.height * (1.0f - m_TopBand) - margin;
    const float bottom = safe.y + safe.height * m_BottomBand + margin;
    CameraFraming::Request request;
    request.rotation = camera->GetTransform().Rotation();
    request.fieldOfView = camera->FieldOfView();
    request.aspect = width / height;
    // Given as fractions of the whole screen, not of the safe area. If the two coincide in the
    // example above, this is x 0.04, y 0.09, width 0.92, height 0.76.
    request.frame = Rect{(safe.x + margin) / width, bottom / height, (safe.width - 2.0f * margin) / width,
                         (top - bottom) / height};
    request.verticalAnchor = m_VerticalAnchor;
    request.minHeight = m_MinCameraHeight;
    request.maxHeight = m_MaxCameraHeight;
    request.lensAnchor = m_LensAnchor;
    // Without a fit the camera stays where it is and the play shift is zeroed, so a shift worked
    // out for an earlier framing is not applied to this one.
    if (const std::optional<Vector3> position = CameraFraming::Fit(request, points)) {
        camera->GetTransform().SetPosition(*position);
        m_PlayShift = CameraFraming::LensShift(request, points, *position);
    } else {
        m_PlayShift = Vector2(0.0f);
    }
    // Applies the shift as far as it has been eased, so a resize before or during the ease does
    // not jump to the play picture.
    camera->SetLensShift(CurrentLensShift());
}

void LevelFraming::WriteCameraLine() const {
    Camera* camera = ActiveCamera();
    if (!camera || !EventLog::IsOpen())
        return;
    // Where things land in play, with the lens where the first drag takes it.
    const Vector2 shown = camera->LensShift();
    // Borrowed for the projections below and put back at the end. A return added in between would
    // leave the player's view shifted.
    camera->SetLensShift(m_PlayShift);
    // The screen's own safe area, not the column narrowed to m_MaxAspect that Frame fits into.
    const Rect safe = Screen::SafeArea();
    nlohmann::ordered_json rects = nlohmann::ordered_json::object();
    if (m_Cat.valid)
        rects["cat"] = ScreenRect(*camera, m_Cat);
    if (m_Props.valid)
        rects["props"] = ScreenRect(*camera, m_Props);
    // Written even when empty, whereas the other entries are left out when their box is invalid.
    nlohmann::ordered_json pickups = nlohmann::ordered_json::array();
    for (const Box& pickup : m_Pickups)
        if (pickup.valid)
            pickups.push_back(ScreenRect(*camera, pickup));
    rects["pickups"] = pickups;
    if (m_Boss.valid)
        rects["boss"] = ScreenRect(*camera, m_Boss);
    if (m_Owner.valid)
        rects["owner"] = ScreenRect(*camera, m_Owner);
    EventLog::Write("camera", {{"screen", {Screen::Width(), Screen::Height()}},
                               {"safe",
                                {std::lround(safe.x), std::lround(safe.y), std::lround(safe.width),
                                 std::lround(safe.height)}},
                               {"rects", rects}});
    camera->SetLensShift(shown);
}

} // namespace pz
