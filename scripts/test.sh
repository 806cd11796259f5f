#!/usr/bin/env bash
# Installs what is missing (with the test peers), builds the debug preset with AddressSanitizer
# and UndefinedBehaviorSanitizer, builds the release preset, and runs every test. With
# PAWZOLLA_WEB=1 it also builds the browser edition and tests it in headless Chromium
# (scripts/test-web.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
jobs=$(nproc)
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset debug -j "$jobs"
# Every shipped level must end, won or lost, by its timer plus the win delay (release build; the
# sanitizer build is `scripts/soak.sh --build debug`, slower, by hand).
scripts/soak.sh --build release --jobs "$jobs"
if [[ "${PAWZOLLA_WEB:-}" == "1" ]]; then
  scripts/test-web.sh
fi
