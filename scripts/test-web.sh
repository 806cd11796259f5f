#!/usr/bin/env bash
# Tests the browser edition in a real headless browser: builds the web preset (scripts/build-web.sh)
# and the desktop release, plays tests/scenarios/win-star-level.input on the desktop (headless, and
# in a window for one frame of the level) and in the page (headless Chromium, WebGL 2 through
# SwiftShader, served from a local port), and checks that the page's event log and save equal the
# desktop's, that a reload keeps the save, and the bad cases (no WebGL 2, storage denied or full,
# a tab hidden mid-save). Writes the logs and screenshots into --out (default out/web-test).
# Usage: scripts/test-web.sh [--out DIR] [--script NAME.input] [--shot-seconds S]
set -euo pipefail
cd "$(dirname "$0")/.."
out=out/web-test
scenario=win-star-level.input
shot_seconds=5.6
while [[ $# -gt 0 ]]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --script) scenario=$2; shift 2 ;;
    --shot-seconds) shot_seconds=$2; shift 2 ;;
    *) echo "test-web: unknown option $1" >&2; exit 2 ;;
  esac
done
cache=${PAWZOLLA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pawzolla-web}
jobs=${PAWZOLLA_JOBS:-$(nproc)}

scripts/build-web.sh
# The browser and its driver: Chromium from Debian, puppeteer-core from npm (into the cache).
missing=()
for p in chromium nodejs npm xvfb xauth; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node may come from elsewhere than Debian; what matters is that node and npm run.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs/}")
  missing=("${missing[@]/npm/}")
fi
read -r -a missing <<<"${missing[*]}"
if [[ ${#missing[@]} -gt 0 ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "test-web: missing ${missing[*]}; run as root: apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [[ ! -d "$cache/node/node_modules/puppeteer-core" ]]; then
  mkdir -p "$cache/node"
  (cd "$cache/node" && npm install --no-audit --no-fund --loglevel=error puppeteer-core@25 >/dev/null)
fi

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target pawzolla

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script_path=tests/scenarios/$scenario
# The script's own options, as the scenario tests read them ("# args: --level 1").
args=$(sed -n 's/^# args: *//p' "$script_path" | head -1)
shot_frames=$(awk -v s="$shot_seconds" 'BEGIN { printf "%d", s * 60 + 0.5 }')

# shellcheck disable=SC2086 # the script's args are words
build/release/pawzolla --headless --data-dir "$work/native" --input "$script_path" \
  --events "$out/native-events.jsonl" $args >"$out/native.log" 2>&1 ||
  { echo "test-web: the desktop run failed; see $out/native.log" >&2; exit 1; }
# The desktop window's frame of the same moment, to set beside the page's.
# shellcheck disable=SC2086
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1400x24" build/release/pawzolla --data-dir "$work/window" \
    --input "$script_path" $args --frames "$shot_frames" --screenshot "$out/native-frame.png" \
    >"$out/native-window.log" 2>&1 || echo "test-web: no desktop window frame (see $out/native-window.log)"
fi

PAWZOLLA_NODE_MODULES="$cache/node/node_modules" node web/test/page-test.mjs \
  --site build/web --scenarios tests/scenarios --script "$scenario" --args "$args" \
  --native-log "$out/native-events.jsonl" --native-save "$work/native/player.dat" \
  --shot "$out/page-frame.png" --page-shot "$out/page.png" --shot-seconds "$shot_seconds" \
  --out "$out"
