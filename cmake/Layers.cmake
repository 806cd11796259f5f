# The layer order of the whole tree, read by the build (which links each library only to the ones
# below it) and by the include check (tests/layers/LayerOrder.cmake), so the two cannot drift
# apart. docs/architecture.md explains it; change the three together.

# The layers, bottom to top: each includes only itself and the layers below it.
set(PZ_LAYERS engine game content app)

# engine/: each folder and the folders it may use. Apart from render, which draws the UI's draw
# list, and debugui, which draws over the renderer and reads the pointer, every service stands
# on core alone; peers do not include each other.
set(PZ_ENGINE_FOLDERS core nrbf services physics anim audio input ui render debugui)
set(PZ_ENGINE_USES_core "")
set(PZ_ENGINE_USES_nrbf core)
set(PZ_ENGINE_USES_services core)
set(PZ_ENGINE_USES_physics core)
set(PZ_ENGINE_USES_anim core)
set(PZ_ENGINE_USES_audio core)
set(PZ_ENGINE_USES_input core)
set(PZ_ENGINE_USES_ui core)
set(PZ_ENGINE_USES_render core ui)
set(PZ_ENGINE_USES_debugui core ui render input)

# game/: bottom to top; a folder may use every folder before it (and the whole engine).
set(PZ_GAME_ORDER publisher_sdk runtime data player meta widgets ads flow hud gameplay screens debug)
