/*
 * Finds the catalogue through one registered function pointer, asked on each call, so no catalogue
 * pointer is kept.
 */
#include "game/player/ItemCatalogue.h"

namespace pz {

namespace {
ItemCatalogue::Finder s_Finder = nullptr;
} // namespace

const ItemCatalogue* ItemCatalogue::Instance() {
    return s_Finder ? s_Finder() : nullptr;
}

void ItemCatalogue::SetFinder(Finder finder) {
    s_Finder = finder;
}

} // namespace pz
