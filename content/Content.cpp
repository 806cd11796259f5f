#include "content/Content.h"

namespace pz::content {
void RegisterAll() {}
} // namespace pz::content
