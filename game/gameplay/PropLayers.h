#pragma once

namespace pz {

// The layer and tag names the props share with the scene set-up.
class PropLayers {
public:
    static constexpr const char* kObjects = "Objects"; // layer of every prop collider
    static constexpr int kPreferredObjectsLayer = 8;

    // Tags of what a prop can land on or strike.
    static constexpr const char* kTable = "Table";
    static constexpr const char* kCeiling = "Ceiling";
    static constexpr const char* kWall = "Wall";
    static constexpr const char* kBoss = "Boss";
    static constexpr const char* kGround = "Ground";

    // Index of layer "Objects". The first call names layer 8 (or the next unnamed one) when the
    // project has not named it yet, so props and the paw agree without a settings file.
    static int Objects();
    // The bit of layer "Objects".
    static int ObjectsMask() { return 1 << Objects(); }
};

} // namespace pz
