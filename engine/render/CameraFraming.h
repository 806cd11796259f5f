#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace pz {

// A designer's framing rule for a perspective camera whose aim is fixed: given the points that
// must be seen, where the camera stands so that they fill a chosen part of the screen as tightly
// as the aspect allows. The aim never changes, so anything laid out along the camera's axes stays
// where it is; only the camera's position moves, and a lens shift may then move the picture. A
// pure function: no scene, no screen.
class CameraFraming {
public:
    struct Request {
        Quaternion rotation{1, 0, 0, 0}; // the camera's aim (it looks along its +z)
        float fieldOfView = 60.0f;       // vertical, degrees
        float aspect = 9.0f / 16.0f;     // screen width over height
        // The part of the screen the points must stay inside, in fractions of the screen from
        // the bottom-left (the safe area less the margins and bands the composition keeps free).
        Rect frame{0, 0, 1, 1};
        // Where the points sit inside the frame along the axis with room to spare: 0 at the
        // frame's left (bottom), 1 at its right (top).
        float horizontalAnchor = 0.5f;
        float verticalAnchor = 0.5f;
        // World heights (y) the camera keeps within while the points still fit: a room's floor
        // and ceiling, say. They give way to the fit when the two cannot both hold.
        float minHeight = -1e30f;
        float maxHeight = 1e30f;
        // With a shifted lens (LensShift): where the points sit inside the frame along the
        // vertical when it has room to spare, whatever the camera's height: 0 at the frame's
        // bottom, 1 at its top.
        float lensAnchor = 1.0f;
    };

    // The camera position that fits every point inside request.frame, as close to the points as
    // that allows; empty when there are no points or the request cannot frame anything (a frame
    // of no size, a field of view outside 1..179 degrees, an aspect of 0).
    static std::optional<Vector3> Fit(const Request& request, const std::vector<Vector3>& points);

    // The vertical lens shift (Camera::SetLensShift, in half-screens) that moves the points, seen
    // from a camera at `position` with the request's aim, to request.lensAnchor inside the frame.
    // Moving the picture instead of the camera keeps the camera's height and so its view of the
    // table, while the room to spare goes where the composition wants it: on a tall screen the
    // empty wall above the action shrinks to the frame's margin. A shift moves everything by the
    // same part of the screen, so the fit's tightness and the horizontal placement stay. 0 when
    // nothing in front of the camera is to be framed or the request frames nothing.
    static Vector2 LensShift(const Request& request, const std::vector<Vector3>& points,
                             const Vector3& position);
};

} // namespace pz
