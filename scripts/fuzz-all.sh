#!/usr/bin/env bash
# Runs every libFuzzer target (fuzz_nrbf, fuzz_content, fuzz_input_script, fuzz_settings,
# fuzz_save_check) for SECONDS each on all
# processors, starting from its seed corpus (tests/fuzz/corpus/<name>; new inputs go to a scratch
# copy), and reports the executions and the crashes of each. Crash inputs are kept in
# out/fuzz/<target>/ for a test to be made of them.
#
# Usage: scripts/fuzz-all.sh SECONDS [--build debug|release] [--jobs N]
#   --build  which preset's fuzzers run (default debug: AddressSanitizer and UBSan catch more)
#   --jobs   fuzzing processes per target (default: the number of processors)
# Exit code: 0 when no target crashed, 1 when one did, 2 on a usage or setup error.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/fuzz-all.sh SECONDS [--build debug|release] [--jobs N]" >&2; exit 2; }
shift
build=debug
jobs=$(nproc 2>/dev/null || echo 4)
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) build="${2:?--build needs debug or release}"; shift 2 ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift 2 ;;
    *) echo "fuzz-all: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz-all: --jobs needs a positive number" >&2; exit 2; }

crashed=0
for target in nrbf content input_script settings save_check; do
  bin="build/$build/tests/fuzz/fuzz_$target"
  [[ -x "$bin" ]] || { echo "fuzz-all: no $bin; build the $build preset first" >&2; exit 2; }
  out="out/fuzz/$target"
  rm -rf "$out"
  mkdir -p "$out/corpus" "$out/logs"
  cp -r "tests/fuzz/corpus/$target/." "$out/corpus/"
  # -fork runs the workers as children and keeps going past a crash, so one run reports all.
  (cd "$out/logs" && "../../../../$bin" -fork="$jobs" -ignore_crashes=1 -max_total_time="$seconds" \
      -artifact_prefix="../" -print_final_stats=1 ../corpus >fuzz.log 2>&1) || true
  execs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$out/logs/fuzz.log" | grep -oE '[0-9]+$' | tail -n 1 || true)
  if [[ -z "$execs" ]]; then
    # Fork mode reports its total in its status lines ("#123456: cov: ...").
    execs=$(grep -oE '^#[0-9]+' "$out/logs/fuzz.log" | tr -d '#' | sort -n | tail -n 1 || true)
  fi
  crashes=$(find "$out" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l || true)
  echo "fuzz_$target: ${execs:-0} executions in $seconds s on $jobs processes, $crashes crashes$([[ $crashes -gt 0 ]] && echo " (inputs in $out/)")"
  [[ $crashes -eq 0 ]] || crashed=1
done
exit $crashed
