#!/usr/bin/env bash
# Solves every raw level of the progression's first pass with `pawzolla solve` and records the
# winning inputs in tests/solutions/ (level-NN-ID.input), the levels no try won in
# tests/solutions/UNSOLVED (with the reason), the solver's figures in tests/solutions/figures.tsv,
# and then regenerates the difficulty table docs/levels.md and its chart docs/levels.svg.
# Run it after a change to the content or the physics; commit what it writes.
# With --measure-only nothing is searched and no solution changes: each level's recorded solution
# is played with a typical player's hand (`pawzolla solve --measure`) and only the difficulty
# columns (player, player_low, player_high) of its figures are rewritten.
#
# Usage: scripts/solve-all.sh [--build release|debug] [--tries K] [--jobs J] [--seed S] [--plays P]
#                             [--levels "N ..."] [--measure-only]
#   --build         which preset's binary solves (default release)
#   --tries         plays per level before it counts as unsolved (default: the solver's, 2000)
#   --jobs          plays at once (default: every processor)
#   --seed          seed of the search and of the player's hand (default 1; a measure takes each
#                   solution's own seed from its `# args:` line unless --seed is given)
#   --plays         plays with a typical player's hand, for the difficulty (default 96, as in the
#                   committed figures; solving and measuring alone give the same figure)
#   --levels        only these raw levels (the others keep their solutions and figures)
#   --measure-only  measure the recorded solutions instead of solving
# Exit code: 0 when the run completed (unsolved levels are listed, not errors), 1 when a recorded
# solution measured no longer wins, 2 on a usage error.
set -euo pipefail
cd "$(dirname "$0")/.."

build=release
tries=""
jobs=""
seed=1
seed_given=0
only=""
plays=96
measure_only=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) build="${2:?--build needs release or debug}"; shift 2 ;;
    --tries) tries="${2:?--tries needs a number}"; shift 2 ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift 2 ;;
    --seed) seed="${2:?--seed needs a number}"; seed_given=1; shift 2 ;;
    --levels) only="${2:?--levels needs level numbers}"; shift 2 ;;
    --plays) plays="${2:?--plays needs a number}"; shift 2 ;;
    --measure-only) measure_only=1; shift ;;
    -h|--help) sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "solve-all: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
bin="build/$build/pawzolla"
[[ -x "$bin" ]] || { echo "solve-all: no $bin; build it first (cmake --build --preset $build)" >&2; exit 2; }

dir=tests/solutions
mkdir -p "$dir"
# Half-written files wait in the scratch folder and are moved into the tree whole.
scratch=out/solve-all
mkdir -p "$scratch"
figures="$dir/figures.tsv"
unsolved="$dir/UNSOLVED"
header=$'level\tid\tmode\ttimer\tstatus\ttries\twon\tshare\tdrags\tseconds\tkey\tplayer\tplayer_low\tplayer_high'
[[ -f "$figures" ]] || echo "$header" >"$figures"
# Figures written before the difficulty columns get them, unmeasured ("-").
if [[ "$(head -n 1 "$figures")" != "$header" ]]; then
  awk -F'\t' -v OFS='\t' -v h="$header" 'NR == 1 { print h; next } { while (NF < 14) $(NF + 1) = "-"; print }' \
    "$figures" >"$scratch/lines.tmp" && mv "$scratch/lines.tmp" "$figures"
fi
touch "$unsolved"

args=(--seed "$seed")
[[ -n "$tries" ]] && args+=(--tries "$tries")
[[ -n "$jobs" ]] && args+=(--jobs "$jobs")
args+=(--plays "$plays")

mapfile -t levels < <("$bin" solve --list)
[[ ${#levels[@]} -gt 0 ]] || { echo "solve-all: the content lists no levels" >&2; exit 2; }

# Rewrites one level's line of a file keyed by its first or second column.
drop_line() { # file column key
  awk -F'\t' -v c="$2" -v k="$3" '$c != k' "$1" >"$scratch/lines.tmp" && mv "$scratch/lines.tmp" "$1"
}

began=$(date +%s)
if [[ $measure_only -eq 1 ]]; then
  # Each solution is measured with the seed it was recorded with (its `# args:` line), unless
  # --seed names one for all.
  measure_args=()
  [[ $seed_given -eq 1 ]] && measure_args+=(--seed "$seed")
  [[ -n "$jobs" ]] && measure_args+=(--jobs "$jobs")
  measure_args+=(--plays "$plays")
  lost=0
  for entry in "${levels[@]}"; do
    IFS=$'\t' read -r n id mode timer _ <<<"$entry"
    if [[ -n "$only" && " $only " != *" $n "* ]]; then continue; fi
    file=$(printf '%s/level-%02d-%s.input' "$dir" "$n" "$id")
    if [[ ! -f "$file" ]]; then
      echo "solve-all: level $n ($id) has no recorded solution to measure"
      continue
    fi
    report=$("$bin" solve --level "$n" --measure "$file" "${measure_args[@]}" 2>&1 >/dev/null | grep -E '^(solve: level|pawzolla solve:)' | tail -n 1) || true
    echo "$report"
    # "...: a typical player wins 40 of 48 (83.3 %, 95 % interval 70.4 to 91.3 %); ..."
    read -r player low high < <(sed -nE 's/.*a typical player wins [0-9]+ of [0-9]+ \(([0-9.]+) %, 95 % interval ([0-9.]+) to ([0-9.]+) %\).*/\1 \2 \3/p' <<<"$report") || true
    if [[ -z "${player:-}" ]]; then
      lost=$((lost + 1))
      player=- low=- high=-
    fi
    # The level's row keeps its search figures (its place, mode and timer are the content's
    # now); one without a row gets one of its own.
    if awk -F'\t' -v k="$id" '$2 == k { found = 1 } END { exit !found }' "$figures"; then
      awk -F'\t' -v OFS='\t' -v k="$id" -v n="$n" -v m="$mode" -v t="$timer" -v p="$player" -v l="$low" -v h="$high" \
        '$2 == k { $1 = n; $3 = m; $4 = t; $12 = p; $13 = l; $14 = h } { print }' "$figures" >"$scratch/lines.tmp" && mv "$scratch/lines.tmp" "$figures"
    else
      printf '%s\t%s\t%s\t%s\tsolved\t-\t-\t-\t-\t-\t-\t%s\t%s\t%s\n' "$n" "$id" "$mode" "$timer" "$player" "$low" "$high" >>"$figures"
    fi
  done
  { echo "$header"; tail -n +2 "$figures" | grep -v '^level' | sort -n -k1,1; } >"$scratch/lines.tmp" && mv "$scratch/lines.tmp" "$figures"
  scripts/level-table.sh
  echo "solve-all: measured in $(( $(date +%s) - began )) s"
  if [[ $lost -gt 0 ]]; then
    echo "solve-all: $lost level(s) could not be measured: their recorded solution no longer wins (solve them again)" >&2
    exit 1
  fi
  exit 0
fi

for entry in "${levels[@]}"; do
  IFS=$'\t' read -r n id mode timer _ <<<"$entry"
  if [[ -n "$only" && " $only " != *" $n "* ]]; then continue; fi
  file=$(printf '%s/level-%02d-%s.input' "$dir" "$n" "$id")
  new="$scratch/${file##*/}"
    report=$("$bin" solve --level "$n" --out "$new" "${args[@]}" 2>&1 >/dev/null | grep -E '^(solve: level|pawzolla solve:)' | tail -n 1) || true
  echo "$report"
  drop_line "$figures" 2 "$id"
  # Old UNSOLVED lines are "<id> <reason>": keyed by the first word.
  awk -v k="$id" '$1 != k' "$unsolved" >"$scratch/lines.tmp" && mv "$scratch/lines.tmp" "$unsolved"
  if [[ -s "$new" ]]; then
    mv "$new" "$file"
    # "... solved after 32 tries in 0.4 s; 71 of 80 tries won (88.8 %), fewest drags 2;
    #  35 of the wins took the key; 1.0 s in all" (or "no key" where the level shows none)
    read -r won tried share drags keys seconds < <(sed -E 's/.*; ([0-9]+) of ([0-9]+) tries won \(([0-9.]+) %\), fewest drags ([0-9]+); (no key|([0-9]+) of the wins took the key); ([0-9.]+) s in all.*/\1 \2 \3 \4 \6- \7/' <<<"$report")
    # The key's share of the wins, in percent; "-" where the level shows no key.
    key=-
    [[ "$keys" != "-" ]] && key=$(awk -v k="${keys%-}" -v w="$won" 'BEGIN { printf "%.1f", 100 * k / w }')
    # "...; a typical player wins 40 of 48 (83.3 %, 95 % interval 70.4 to 91.3 %)"
    read -r player low high < <(sed -nE 's/.*a typical player wins [0-9]+ of [0-9]+ \(([0-9.]+) %, 95 % interval ([0-9.]+) to ([0-9.]+) %\).*/\1 \2 \3/p' <<<"$report") || true
    printf '%s\t%s\t%s\t%s\tsolved\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$n" "$id" "$mode" "$timer" "$tried" "$won" "$share" "$drags" "$seconds" "$key" "${player:--}" "${low:--}" "${high:--}" >>"$figures"
  else
    rm -f "$new" "$file"
    tried=$(sed -nE 's/.*no winning input in ([0-9]+) tries.*/\1/p' <<<"$report")
    seconds=$(sed -nE 's/.* in ([0-9.]+) s$/\1/p' <<<"$report")
    [[ -n "$tried" ]] || { echo "solve-all: the solver failed on level $n ($id): $report" >&2; exit 2; }
    best=$(sed -nE 's/.*\(the best took ([0-9]+ of [0-9]+ [a-z ]+)\).*/\1/p' <<<"$report")
    case "$mode" in
      stars) reason="no winning input in $tried tries (the best took $best)" ;;
      *) reason="$mode level: no winning input in $tried tries (the best took $best)" ;;
    esac
    echo "$id $reason" >>"$unsolved"
    printf '%s\t%s\t%s\t%s\tunsolved\t%s\t0\t0\t-\t%s\t-\t-\t-\t-\n' "$n" "$id" "$mode" "$timer" "$tried" "$seconds" >>"$figures"
  fi
done

# Both files in level order, with their headers.
{ echo "$header"; tail -n +2 "$figures" | grep -v '^level' | sort -n -k1,1; } >"$scratch/lines.tmp" && mv "$scratch/lines.tmp" "$figures"
{
  echo "# Levels with no recorded solution, one a line: LevelID and the reason. Written by"
  echo "# scripts/solve-all.sh; the replay test reports these as expected to be unsolved."
  grep -v '^#' "$unsolved" | grep . | sort || true
} >"$scratch/lines.tmp" && mv "$scratch/lines.tmp" "$unsolved"

scripts/level-table.sh
echo "solve-all: done in $(( $(date +%s) - began )) s; $(grep -vc '^#' "$unsolved" || true) unsolved"
