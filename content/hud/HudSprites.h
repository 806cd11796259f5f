#pragma once

namespace pz::content {

// The HUD's icon sprites: "cathead" (the cat's face), "crown" (a boss), "basket" (a hoop) and
// "cloth" (a table cloth). Idempotent; before the window opens.
void RegisterHudSprites();

} // namespace pz::content
