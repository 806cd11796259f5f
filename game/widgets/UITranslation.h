#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/widgets/AnimationCurve.h"

namespace pz {

class GameObject;
class Transform;

// Flies objects (UI elements or 3D objects) from Origin to Destination along editor curves,
// with staggered starts and a random spread between two curves, and calls back when they have
// all arrived. Several runs may overlap; each owns its targets and routines. Main thread.
class UITranslation : public Component {
public:
    // One object of a run.
    struct MovingTarget {
        Ref<GameObject> target;
        float distancePct = 1.0f; // weight of Distance[0] against Distance[1]
        float offsetPct = 1.0f;   // weight of Offset[0] against Offset[1]
        float startTime = 0.0f;   // seconds after the run starts
        bool spawned = false;     // a copy made for this run
    };

    // Editor values.
    Ref<Transform> Origin;
    Ref<Transform> Destination;
    std::vector<Ref<GameObject>> SceneTargets; // moved when SpawnTemplate is empty
    std::string SpawnTemplate;                 // template path; copies are moved instead
    Vector2 SpawnCount{1.0f, 1.0f};            // copies: random int in [int(x), int(y)]
    float DelayBetweenActivations = 0.0f;      // object i starts i times this late
    bool DestroyOnCompletion = false;
    bool HideOnCompletion = false;
    std::vector<AnimationCurve> Distance; // time -> fraction of the way, one or two curves
    std::vector<AnimationCurve> Offset;   // time -> sideways shift in path lengths, one or two

    // Runs one flight. The callback comes once per group that moves (UI elements and 3D
    // objects fly as separate groups). False when nothing flies, so no callback will come:
    // inactive object, invalid curves or no targets.
    bool Translate(std::function<void()> callback = nullptr);

    // Checks the curves' timelines; logs the fault and returns false when they do not match.
    // On success `duration` is the time of the last key of Distance[0].
    bool ValidateCurves(float& duration) const;

    // World position of a transform: zero for none, the position of a plain transform, and
    // for a UI element the point under it on the plane z = -element z, seen from the main
    // camera (zero and an error when that cannot be found).
    static Vector3 GetWorldPosition(const Transform* transform);

private:
    std::vector<MovingTarget> BuildTargets();
    Routine Movement(Vector3 start, Vector3 end, float duration, std::vector<MovingTarget> targets,
                     std::function<void()> callback);
};

} // namespace pz
