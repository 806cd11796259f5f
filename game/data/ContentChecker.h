#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Math.h"

namespace pz {

// The owner's walk across the room: the body's box swept from where it starts to where it stands
// at the end of the clock (world space, at its feet).
struct OwnerWalkPath {
    Vector3 Start{0.0f};
    Vector3 End{0.0f};
    float HalfWidth = 0.35f; // the body's half width and half depth
    float Height = 1.8f;
};

struct ContentCheckOptions {
    // Check template names against the resource registry (the content is registered) instead of
    // the list in the designers' guide.
    bool TemplatesRegistered = false;
    // The guide whose ```templates block lists the names content may use ("prop Mug", ...).
    std::string GuidePath = PAWZOLLA_SOURCE_DIR "/docs/designers-guide.md";
    // With the content registered: the chests of the chest room, whose prize table (the
    // registered "GameSettings") is checked against them; 0 checks the amounts alone.
    int ChestRoomChests = 0;
    // With a walk: every pickup (star, key, coin, coin bag) of every level, anywhere on its swing,
    // must keep off it, or the owner is seen walking through it.
    std::optional<OwnerWalkPath> OwnerWalk;
    // How far from its centre a pickup shows (world units).
    float PickupRadius = 0.3f;
};

// Checks the content under contentDir (the folder holding JSON/) with the rules the game's loader
// applies (LevelContent, the record readers, the customization pages), then the template, room
// and palette names the content uses. Prints one line per fault naming the file, the record and
// the field, or one summary line when there is none. Returns 1 when there is any fault, else 0.
int RunContentCheck(const std::string& contentDir, std::ostream& out);
int RunContentCheck(const std::string& contentDir, std::ostream& out, const ContentCheckOptions& options);

} // namespace pz
