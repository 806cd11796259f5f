#pragma once

namespace pz {
class GameObject;
class Template;
} // namespace pz

namespace pz::content {

// Registers the pickup templates "Target" (a star), "Coin", "CoinBag" and "Key", and their
// collection effects ("StarBurst", "CoinBurst", "KeyBurst"). Idempotent.
void RegisterPickupContent();

// Registers a short-lived burst effect template: a particle burst that removes itself.
void RegisterBurstEffect(const char* name, float r, float g, float b, int count);

} // namespace pz::content
