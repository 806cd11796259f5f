#!/usr/bin/env bash
# Builds the browser edition: build/web/pawzolla.js, pawzolla.wasm, pawzolla.data and index.html.
# Installs what is missing (the same rule as install-deps.sh), builds SDL2, SDL2_mixer and Bullet
# from Debian's source packages once into a cache folder, then builds the web preset.
# Usage: scripts/build-web.sh [--libs-only]
# The cache is $PAWZOLLA_WEB_CACHE, by default ~/.cache/pawzolla-web; remove it to rebuild the
# libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
cache=${PAWZOLLA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pawzolla-web}
jobs=${PAWZOLLA_JOBS:-$(nproc)}

# --- what Debian must provide -------------------------------------------------------------------
packages=(
  cmake ninja-build pkg-config emscripten dpkg-dev
  nlohmann-json3-dev libcli11-dev libspdlog-dev libfmt-dev libglm-dev libstb-dev fonts-dejavu-core
  fonttools brotli
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
can_install() { [[ $(id -u) -eq 0 ]] || { command -v sudo >/dev/null && sudo -n true 2>/dev/null; }; }
as_root() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo -n "$@"; fi; }
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "build-web: missing: ${missing[*]}"
  if ! can_install; then
    echo "build-web: not allowed to install; run as root: apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq || true
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Emscripten's compiler scripts need Node's modules from Debian's folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- the three libraries, from source, once -----------------------------------------------------
prefix=$cache/prefix
mkdir -p "$cache/src" "$cache/build" "$prefix"

# apt-get source needs a deb-src line for the mirror the machine already uses.
ensure_deb_src() {
  if grep -rqs '^[[:space:]]*\(Types:.*deb-src\|deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  if ! can_install; then
    echo "build-web: no deb-src entry; add one for your Debian mirror (as root) and run again" >&2
    exit 1
  fi
  local uri suites
  uri=$(grep -rhs '^URIs:' /etc/apt/sources.list.d/debian.sources | head -1 | awk '{print $2}')
  suites=$(grep -rhs '^Suites:' /etc/apt/sources.list.d/debian.sources | head -1 | cut -d' ' -f2-)
  if [[ -z "$uri" ]]; then
    local line
    line=$(grep -hs '^deb ' /etc/apt/sources.list | grep -v security | head -1)
    uri=$(awk '{print $2}' <<<"$line")
    suites=$(awk '{print $3}' <<<"$line")
  fi
  [[ -n "$uri" ]] || { echo "build-web: cannot tell which Debian mirror this machine uses" >&2; exit 1; }
  echo "build-web: adding a deb-src entry for $uri ($suites)" >&2
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suites" | as_root tee /etc/apt/sources.list.d/pawzolla-deb-src.sources >/dev/null
  as_root apt-get update -qq >&2
}

# Unpacks the Debian source package $1 (with its patches) and echoes its folder.
fetch_source() {
  local pkg=$1 dir
  dir=$(find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -1)
  if [[ -z "$dir" ]]; then
    ensure_deb_src
    (cd "$cache/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) ||
      { echo "build-web: apt-get source $pkg failed" >&2; exit 1; }
    dir=$(find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -1)
  fi
  echo "$dir"
}

# Builds one library with emcmake unless its stamp says this very source is installed.
build_lib() {
  local name=$1 src=$2
  shift 2
  local stamp="$prefix/.$name.stamp"
  if [[ -f "$stamp" && "$(cat "$stamp")" == "$(basename "$src")" ]]; then
    return
  fi
  echo "build-web: building $(basename "$src") for the browser"
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build/$name.log" 2>&1 ||
    { echo "build-web: configuring $name failed; see $cache/build/$name.log" >&2; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build/$name.log" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$cache/build/$name.log" 2>&1 ||
    { echo "build-web: building $name failed; see $cache/build/$name.log" >&2; exit 1; }
  basename "$src" >"$stamp"
}

sdl_src=$(fetch_source libsdl2 libsdl2)
build_lib sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

mixer_src=$(fetch_source libsdl2-mixer libsdl2-mixer)
# Every sound is synthesised, so the mixer needs no decoder.
build_lib mixer "$mixer_src" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_INSTALL=ON -DSDL2MIXER_DEPS_SHARED=OFF

bullet_src=$(fetch_source bullet bullet)
build_lib bullet "$bullet_src" -DBUILD_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF

[[ "${1:-}" == "--libs-only" ]] && exit 0

# --- the game -----------------------------------------------------------------------------------
export PAWZOLLA_WEB_CACHE=$cache
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "build-web: $repo/build/web/index.html"
