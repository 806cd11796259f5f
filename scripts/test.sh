#!/usr/bin/env bash
# Installs what is missing (with the test peers), builds the debug preset with AddressSanitizer
# and UndefinedBehaviorSanitizer, builds the release preset, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
jobs=$(nproc)
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset debug -j "$jobs"
