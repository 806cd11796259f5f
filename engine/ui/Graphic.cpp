/*
 * Finds a graphic's rectangle and canvas through its object's RectTransform; without one, both are
 * null.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace pz {

RectTransform* Graphic::GetRectTransform() const {
    return RectTransform::Of(&GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    const RectTransform* rt = GetRectTransform();
    return rt ? rt->GetCanvas() : nullptr;
}

} // namespace pz
