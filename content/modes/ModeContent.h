#pragma once

namespace pz::content {

// Registers the objects of the level modes that the prop spawner places from the level record:
// "CasketballHoop" (a tilted ring with backboard and net, a trigger inside the ring, a swish
// effect per net and a burst when the level is won) and "Barrier" (a unit box obstacle on a
// kinematic body, scaled to the record's dimensions). Both move along a SinMovement slot 0.
// Idempotent.
void RegisterModeContent();

// The ring of the hoop template, for tests and level tuning: inner radius of the opening, and
// how far its opening faces towards the table (about z) and towards the camera (about x), in
// degrees.
struct HoopShape {
    static constexpr float kRingRadius = 0.27f;
    static constexpr float kTubeRadius = 0.025f;
    static constexpr float kTiltTowardsTable = 30.0f;
    static constexpr float kTiltTowardsCamera = 35.0f;
};

} // namespace pz::content
