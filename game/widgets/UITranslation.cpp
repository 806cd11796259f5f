/*
 * Flies a set of objects from Origin to Destination along curves, either objects of the scene or
 * copies of a template. Translate checks the curves, gathers the targets, splits them into
 * interface elements and world objects, and starts one Movement routine for each group that is not
 * empty. Each routine owns its target list, moves the targets once a frame until the last has
 * arrived, then cleans up and calls back.
 */
#include "game/widgets/UITranslation.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace pz {

namespace {

// Curve end times written by hand or by an editor differ by rounding only.
constexpr float kTimelineTolerance = 1e-4f;

// Template roots have plain transforms, so a copy made for a canvas counts as an interface
// element by where it sits, not only by its transform's type.
bool IsInterfaceElement(const GameObject& go) {
    return dynamic_cast<const RectTransform*>(&go.GetTransform()) != nullptr ||
           go.GetComponentInParent<Canvas>() != nullptr;
}

Vector3 PositionOf(const Transform* t) {
    return t ? t->Position() : Vector3(0.0f);
}

// Copies belong to their run: a run cut short (its object deactivated or destroyed mid-flight)
// takes them with it instead of leaving them frozen under the destination.
class SpawnedCopies {
public:
    // Keeps a reference, so the target list must outlive this object.
    explicit SpawnedCopies(const std::vector<UITranslation::MovingTarget>& targets) : m_Targets(targets) {}
    SpawnedCopies(const SpawnedCopies&) = delete;
    SpawnedCopies& operator=(const SpawnedCopies&) = delete;
    ~SpawnedCopies() {
        if (m_Completed)
            return;
        // Only spawned copies are destroyed; scene targets belong to the scene and stay.
        for (const UITranslation::MovingTarget& t : m_Targets)
            if (GameObject* go = t.target.Get(); go && t.spawned)
                Destroy(go);
    }
    void Complete() { m_Completed = true; }

private:
    const std::vector<UITranslation::MovingTarget>& m_Targets;
    bool m_Completed = false;
};

// Mixes the two curves of a pair by pct, the share of the first. With pct 0.25 and curve values 8
// and 4, the result is 0.25 * 8 + 0.75 * 4 = 5. A single curve is used as it is, and no curve
// gives 0, which is how a flight without Offset stays straight.
float Blend(const std::vector<AnimationCurve>& curves, float pct, float time) {
    if (curves.empty())
        return 0.0f;
    if (pct != 1.0f && curves.size() > 1)
        return curves[0].Evaluate(time) * pct + curves[1].Evaluate(time) * (1.0f - pct);
    return curves[0].Evaluate(time);
}

} // namespace

bool UITranslation::ValidateCurves(float& duration) const {
    if (Distance.empty()) {
        Log::Error("UITranslation on " + GetGameObject().Name() + " has no distance curve.");
        return false;
    }
    // The first distance curve sets the flight time that every other curve must match, because
    // Movement uses one duration for all of them.
    duration = Distance[0].Duration();
    bool same = true;
    for (size_t i = 1; i < Distance.size(); ++i)
        same = same && std::fabs(Distance[i].Duration() - duration) <= kTimelineTolerance;
    for (const AnimationCurve& c : Offset)
        same = same && std::fabs(c.Duration() - duration) <= kTimelineTolerance;
    if (!same) {
        Log::Error(
            "Invalid timelines. All animation curves (distance, offset) needs to have the same duration.");
        return false;
    }
    if (Distance.size() > 2) {
        Log::Error("You can only specify up to two distance animation curves for randomizing spread.");
        return false;
    }
    if (Offset.size() > 2) {
        Log::Error("You can only specify up to two offset animation curves for randomizing spread.");
        return false;
    }
    return true;
}

// Gives a point in the world for either kind of transform: a plain one already has it, while an
// interface element is projected through the main camera. Without a camera, or when the ray misses
// the plane, it logs an error and returns the world origin.
Vector3 UITranslation::GetWorldPosition(const Transform* transform) {
    if (!transform)
        return Vector3(0.0f);
    const auto* rect = dynamic_cast<const RectTransform*>(transform);
    if (!rect)
        return transform->Position();

    // The element's screen rectangle, then the ray through its centre.
    const Vector3 position = rect->Position();
    const Vector3 scale = rect->LossyScale();
    const Vector2 size = rect->Size() * Vector2(scale.x, scale.y);
    const Vector2 lowerLeft = Vector2(position.x, position.y) - size * 0.5f;
    const Vector2 centre = lowerLeft + size * 0.5f;
    if (const Camera* camera = Camera::Main()) {
        const Ray ray = camera->ScreenPointToRay(centre);
        const float planeZ = -position.z;
        // A ray almost parallel to the plane would divide by nearly zero. Otherwise the distance
        // follows from z alone: from z = -10 with direction z 0.5, the plane z = 0 is 20 away. A
        // negative distance means the plane lies behind the ray.
        if (std::fabs(ray.direction.z) > 1e-6f) {
            const float distance = (planeZ - ray.origin.z) / ray.direction.z;
            if (distance >= 0.0f)
                return ray.GetPoint(distance);
        }
    }
    Log::Error("Unable to convert " + rect->GetGameObject().Name() + ".name ui position to world position");
    return Vector3(0.0f);
}

std::vector<UITranslation::MovingTarget> UITranslation::BuildTargets() {
    std::vector<MovingTarget> targets;
    if (SpawnTemplate.empty()) {
        // Start times follow the slot number, so an empty slot still leaves its gap: with slot 1
        // empty, slots 0 and 2 start at 0 and 2 * DelayBetweenActivations.
        for (size_t i = 0; i < SceneTargets.size(); ++i)
            if (SceneTargets[i])
                targets.push_back(
                    {SceneTargets[i], 1.0f, 1.0f, static_cast<float>(i) * DelayBetweenActivations, false});
        return targets;
    }

    const Template* spawn = Resources::FindTemplate(SpawnTemplate);
    if (!spawn) {
        Log::Error("UITranslation on " + GetGameObject().Name() + ": no template named " + SpawnTemplate +
                   ".");
        return targets;
    }
    // The casts drop fractions, so a SpawnCount of 0.5 in both fields gives 0 as both bounds. With
    // no copies the list stays empty and Translate returns false.
    const int lowest = static_cast<int>(SpawnCount.x);
    const int highest = static_cast<int>(SpawnCount.y);
    const int count = Random::Range(lowest, highest + 1);
    for (int i = 0; i < count; ++i) {
        GameObject* copy = spawn->Instantiate(Destination.Get());
        copy->SetName(spawn->Name() + "_" + std::to_string(i));
        copy->GetTransform().SetLocalScale(Vector3(1.0f));
        copy->GetTransform().SetLocalRotation(Quaternion(1, 0, 0, 0));
        // Copies wait hidden until Movement reaches their start time.
        copy->SetActive(false);
        targets.push_back(
            {Ref<GameObject>(copy), 1.0f, 1.0f, static_cast<float>(i) * DelayBetweenActivations, true});
    }
    return targets;
}

// Returns true when at least one routine started; on false the callback is not kept for later, so
// a caller must not wait for it. A set holding both kinds of target runs two routines, and each
// calls back when its own group is done.
bool UITranslation::Translate(std::function<void()> callback) {
    if (!GetGameObject().ActiveInHierarchy())
        return false;
    // Checked before copies are made, so invalid curves leave no stranded copies behind.
    float duration = 0.0f;
    if (!ValidateCurves(duration))
        return false;

    std::vector<MovingTarget> elements;
    std::vector<MovingTarget> world;
    // Elements fly between the raw transform positions, while world objects need the end points
    // converted by GetWorldPosition, so the two groups cannot share a routine.
    for (MovingTarget& t : BuildTargets())
        (IsInterfaceElement(*t.target) ? elements : world).push_back(t);

    bool started = false;
    if (!elements.empty())
        started |=
            static_cast<bool>(StartRoutine(Movement(PositionOf(Origin.Get()), PositionOf(Destination.Get()),
                                                    duration, std::move(elements), callback)));
    if (!world.empty())
        started |= static_cast<bool>(
            StartRoutine(Movement(GetWorldPosition(Origin.Get()), GetWorldPosition(Destination.Get()),
                                  duration, std::move(world), callback)));
    return started;
}

Routine UITranslation::Movement(Vector3 start, Vector3 end, float duration, std::vector<MovingTarget> targets,
                                std::function<void()> callback) {
    for (MovingTarget& t : targets) {
        // Drawn once per target before the flight, so each target keeps its own path; drawing
        // again each frame would make it jitter.
        t.distancePct = Distance.size() > 1 ? Random::Value() : 1.0f;
        t.offsetPct = Offset.size() > 1 ? Random::Value() : 1.0f;
    }
    const Vector3 delta = end - start;
    // A quarter turn of the path in the xy plane, scaled to length 1. A delta of (3, 4, 0) gives
    // (-4, 3, 0) and then (-0.8, 0.6, 0). A path with no extent in x and y has no such direction
    // and gets zero instead of a division by zero.
    Vector3 perpendicular(-delta.y, delta.x, 0.0f);
    const float perpendicularLength = glm::length(perpendicular);
    perpendicular = perpendicularLength > 0.0f ? perpendicular / perpendicularLength : Vector3(0.0f);
    const float totalDistance = glm::length(delta);
    const bool hideArrivals = DestroyOnCompletion || HideOnCompletion;
    // Without this record the next frame would activate an arrived target again while others are
    // still flying.
    std::vector<bool> parked(targets.size(), false); // arrived and deactivated
    // The list lives in the routine's own frame and is destroyed after this guard, so the guard
    // can still read it when a run is cut short.
    SpawnedCopies copies(targets);

    float time = 0.0f;
    bool moving = true;
    while (moving) {
        time += Time::DeltaTime();
        moving = false;
        for (size_t i = 0; i < targets.size(); ++i) {
            const MovingTarget& t = targets[i];
            GameObject* go = t.target.Get();
            // Targets destroyed in flight are skipped and do not hold the loop open, so a run that
            // loses all its targets still ends and calls back.
            if (!go || parked[i])
                continue;
            if (time < t.startTime) {
                moving = true;
                continue;
            }
            go->SetActive(true);
            const float local = time - t.startTime;
            Vector3 position = start + delta * Blend(Distance, t.distancePct, local);
            // Offset values are fractions of the whole path: on a path of length 5, a value of 0.5
            // shifts the target 2.5 units sideways.
            position += perpendicular * totalDistance * Blend(Offset, t.offsetPct, local);
            go->GetTransform().SetPosition(position);
            // Tested after the position is set, so the last placement uses the curves' end values,
            // which Evaluate holds past the final key.
            if (local > duration) {
                // The component's own object stays active here, because deactivating it would cut
                // this routine short before the other targets arrive.
                if (hideArrivals && go != &GetGameObject()) {
                    go->SetActive(false);
                    parked[i] = true;
                }
            } else {
                moving = true;
            }
        }
        co_await WaitForFrame();
    }

    // From here the flags decide what happens to the copies; with neither set, they stay where
    // they landed.
    copies.Complete();
    // Handles the component's own object too if it is a target, now that no flight depends on it.
    for (size_t i = targets.size(); i-- > 0;) {
        GameObject* go = targets[i].target.Get();
        if (!go)
            continue;
        if (DestroyOnCompletion)
            Destroy(go);
        else if (HideOnCompletion)
            go->SetActive(false);
    }
    if (callback)
        callback();
}

} // namespace pz
