#pragma once

namespace pz::content {

// "Demo": a small room with a table, props that fall and settle, a star, a HUD label and a
// button that drops another prop; opened with `pawzolla --scene Demo`.
void RegisterDemoScene();

} // namespace pz::content
