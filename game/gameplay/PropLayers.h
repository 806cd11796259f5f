#pragma once

namespace pz {

class GameObject;

// The layer and tag names the props share with the scene set-up.
class PropLayers {
public:
    static constexpr const char* kObjects = "Objects"; // layer of every prop collider
    static constexpr int kPreferredObjectsLayer = 8;
    // Layer of the pieces of broken props: the table-top detector ignores it, so pieces are
    // never props in flight, and it does not meet the pickups' trigger layer.
    static constexpr const char* kPieces = "Pieces";
    // Layer of the level's moving fixtures, hoops and barriers: props meet them, but no trigger
    // listens for them, so they never pair with the trigger layer ("Ignore Raycast") and a frame
    // costs each one only what it meets, however many stand together.
    static constexpr const char* kFixtures = "Fixtures";
    static constexpr const char* kTableLayer = "Table";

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
    // Index of layer "Pieces", named like "Objects" on first use (from layer 9 up).
    static int Pieces();
    // Keeps pieces out of the pickups and the table-top volume (the "Ignore Raycast" layer) in
    // the current physics world, so a shard never collects a star. Idempotent.
    static void SeparatePieces();
    // Index of layer "Fixtures", named like "Objects" on first use (from layer 10 up).
    static int Fixtures();
    // Index of layer "Table", named like "Objects" on first use (from layer 11 up): every collider
    // tagged "Table" stands on it, so a prop asks one closest-hit ray on it whether the table is
    // under it.
    static int Table();
    // The bit of layer "Table".
    static int TableMask() { return 1 << Table(); }
    // Tags an object as part of the table and puts it on the table's layer.
    static void MarkTable(GameObject& part);
    // Keeps fixtures out of the trigger layer in the current physics world: a hoop's scoring
    // volume, the pickups and the table-top volume listen for props only. Idempotent.
    static void SeparateFixtures();
};

} // namespace pz
