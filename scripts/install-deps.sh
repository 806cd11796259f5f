#!/usr/bin/env bash
# Installs the Debian packages Pawzolla needs to build, play and test.
# Usage: scripts/install-deps.sh [--test]   (--test adds the test-only peers: Mono, Xvfb, the
# collector's ClickHouse server, curl for its simulated players)
set -euo pipefail

packages=(
  clang-15 cmake ninja-build pkg-config clang-format libcpp-httplib-dev
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libstb-dev
  nlohmann-json3-dev libcli11-dev libspdlog-dev libimgui-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(mono-mcs mono-runtime xvfb xauth clickhouse-server curl)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: missing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo_cmd=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo_cmd=(sudo -n)
else
  echo "install-deps: not allowed to install; run as root: apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
