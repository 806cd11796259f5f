#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pz {
class CatCustomization;
class Material;
class PaletteManager;
class Transform;
} // namespace pz

namespace pz::content {

// Registers the customization catalogue ("CustomizationDatabase" with its page assets), the hat
// templates ("Hat_Cap", "Hat_Crown", ...) and the palettes: the palette, bias and association
// assets, "PaletteDatabase" and "PaletteMaterials". Idempotent.
void RegisterCustomizationContent();

// Gives a cat model's customization its hats, skins and hat anchor (the top of the head; hats
// fit a head of radius about 0.4).
void ConfigureCatCustomization(CatCustomization& customization, Transform& hatNode);
// Gives a scene's palette manager every association of "PaletteDatabase".
void ConfigurePaletteManager(PaletteManager& manager);

// The skin materials, skin n first; shared by every cat.
const std::vector<std::shared_ptr<Material>>& SkinMaterials();
// The hat template names, hat 1 first (hat 0 is no hat).
const std::vector<std::string>& HatTemplateNames();

} // namespace pz::content
