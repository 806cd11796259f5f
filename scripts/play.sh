#!/usr/bin/env bash
# Installs what is missing, builds the release game and plays it: in a window when there is a
# display, otherwise headless for 20 seconds of game time with the event log in out/play.jsonl.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target pawzolla
mkdir -p out
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/release/pawzolla --data-dir out/data "$@"
fi
echo "play: no display; running headless (log: out/play.jsonl)"
build/release/pawzolla --headless --data-dir out/data --seconds 20 --events out/play.jsonl "$@"
echo "play: $(wc -l < out/play.jsonl) events; last: $(tail -n 1 out/play.jsonl)"
