# The browser build (Emscripten): the libraries the desktop build finds on the system come from
# the cache scripts/build-web.sh fills (SDL2, SDL2_mixer and Bullet built from Debian's sources)
# and, for the header-only ones, from Debian's headers, linked one folder at a time so that no
# other system header can shadow Emscripten's own.
if(NOT "$ENV{PAWZOLLA_WEB_CACHE}" STREQUAL "")
  set(PAWZOLLA_WEB_CACHE "$ENV{PAWZOLLA_WEB_CACHE}" CACHE PATH "The browser build's library cache" FORCE)
elseif(NOT PAWZOLLA_WEB_CACHE)
  if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(PAWZOLLA_WEB_CACHE "$ENV{XDG_CACHE_HOME}/pawzolla-web" CACHE PATH "The browser build's library cache")
  else()
    set(PAWZOLLA_WEB_CACHE "$ENV{HOME}/.cache/pawzolla-web" CACHE PATH "The browser build's library cache")
  endif()
endif()
set(pz_web_prefix ${PAWZOLLA_WEB_CACHE}/prefix)
foreach(lib libSDL2.a libSDL2_mixer.a libBulletDynamics.a)
  if(NOT EXISTS ${pz_web_prefix}/lib/${lib})
    message(FATAL_ERROR "${pz_web_prefix}/lib/${lib} is missing: run scripts/build-web.sh, which builds "
                        "the browser's libraries into ${PAWZOLLA_WEB_CACHE}")
  endif()
endforeach()

# Header-only libraries from Debian, one folder each.
set(pz_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${pz_web_include})
foreach(dir nlohmann glm CLI spdlog fmt stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/build-web.sh, which installs it")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${pz_web_include}/${dir} SYMBOLIC)
endforeach()

function(pz_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${pz_web_include})
  target_compile_definitions(${target} INTERFACE ${ARGN})
endfunction()
pz_web_headers(nlohmann_json::nlohmann_json)
pz_web_headers(glm::glm)
pz_web_headers(CLI11::CLI11)
# Debian's spdlog is a compiled library over an outside fmt; both also work header-only.
pz_web_headers(spdlog::spdlog FMT_HEADER_ONLY)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

add_library(pz_web::sdl2 INTERFACE IMPORTED GLOBAL)
target_include_directories(pz_web::sdl2 SYSTEM INTERFACE ${pz_web_prefix}/include/SDL2)
target_link_libraries(pz_web::sdl2 INTERFACE ${pz_web_prefix}/lib/libSDL2.a)
add_library(pz_web::SDL2_mixer INTERFACE IMPORTED GLOBAL)
target_include_directories(pz_web::SDL2_mixer SYSTEM INTERFACE ${pz_web_prefix}/include/SDL2)
target_link_libraries(pz_web::SDL2_mixer INTERFACE ${pz_web_prefix}/lib/libSDL2_mixer.a pz_web::sdl2)
add_library(pz_web::bullet INTERFACE IMPORTED GLOBAL)
target_include_directories(pz_web::bullet SYSTEM INTERFACE ${pz_web_prefix}/include/bullet)
target_link_libraries(pz_web::bullet INTERFACE ${pz_web_prefix}/lib/libBulletDynamics.a
                      ${pz_web_prefix}/lib/libBulletCollision.a ${pz_web_prefix}/lib/libLinearMath.a)
# WebGL stands in for libepoxy: the GL calls resolve to the browser's.
add_library(pz_web::epoxy INTERFACE IMPORTED GLOBAL)

# The compiler is Emscripten's clang 14 with libc++ 13: the compatibility folder fills in what
# that library lacks (cmake/web/), symmetric transfer between coroutines needs tail calls, and
# the JSON loader and the command line throw.
target_include_directories(pawzolla_options INTERFACE ${CMAKE_SOURCE_DIR}/cmake/web)
target_compile_options(pawzolla_options INTERFACE
  -include ${CMAKE_SOURCE_DIR}/cmake/web/WebCompat.h -Wno-deprecated-experimental-coroutine
  -mtail-call -fexceptions)
target_link_options(pawzolla_options INTERFACE -mtail-call -fexceptions)
# The content the game reads at run time is packed beside the program, at this path.
target_compile_definitions(pawzolla_options INTERFACE PAWZOLLA_CONTENT_DIR="/content")
