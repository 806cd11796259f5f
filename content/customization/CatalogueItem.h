#pragma once

#include <string>
#include <vector>

namespace pz::content {

// What the menu and the reveal screen show of one customization item.
struct CatalogueItem {
    std::string name;    // item name
    std::string context; // line under it on the reveal screen
    std::string icon;    // named procedural sprite
};

// Tab-wide item lists, in item order; CustomizationPages.cpp splits them into pages.
std::vector<CatalogueItem> SkinItems();
std::vector<CatalogueItem> HatItems();
std::vector<CatalogueItem> DanceItems();

void RegisterHatTemplates();
void RegisterPaletteContent();

} // namespace pz::content
