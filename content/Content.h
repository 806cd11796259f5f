#pragma once

namespace pz::content {

// Registers every scene builder, template and settings asset of the game. Idempotent.
void RegisterAll();

} // namespace pz::content
