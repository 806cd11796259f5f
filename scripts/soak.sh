#!/usr/bin/env bash
# Soak: plays every level of the progression headless (`pawzolla --level N`) for its full timer
# with a generated series of flicks across the props, and fails when a level neither succeeds
# nor fails by the end of its timer plus the win delay, counted from the first input (which
# starts the owner's clock). The outcome of each level is read from its event log
# (OnActionPhaseSuccess / OnActionPhaseFailure).
#
# Usage: scripts/soak.sh [--build release|debug] [--content DIR] [--jobs N] [--out DIR]
#   --build    which preset's binary plays (default release; debug is the sanitizer build)
#   --content  the content folder holding JSON/ (default: content/ of this tree)
#   --jobs     levels played at once (default: the number of processors)
#   --out      keep the input scripts, event logs and output of every level here
#              (default: a temporary folder, removed at the end unless a level failed)
# Exit code: 0 when every level ended in time, 1 when one did not, 2 on a usage or setup error.
set -euo pipefail
cd "$(dirname "$0")/.."

build=release
content=content
jobs=$(nproc 2>/dev/null || echo 4)
out=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) build="${2:?--build needs release or debug}"; shift 2 ;;
    --content) content="${2:?--content needs a folder}"; shift 2 ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift 2 ;;
    --out) out="${2:?--out needs a folder}"; shift 2 ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
[[ "$build" == release || "$build" == debug ]] || { echo "soak: --build is release or debug" >&2; exit 2; }
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "soak: --jobs needs a positive number" >&2; exit 2; }
bin="build/$build/pawzolla"
[[ -x "$bin" ]] || { echo "soak: no $bin; build it first (cmake --build --preset $build)" >&2; exit 2; }
json="$content/JSON"
for f in ProgressionSettings LevelPackSettings LevelSettings; do
  [[ -r "$json/$f.json" ]] || { echo "soak: cannot read $json/$f.json" >&2; exit 2; }
done

# The win delay of the shipped settings (GameSettings.WinDelay, set in the content's code).
win_delay=$(sed -n 's/.*->WinDelay = \([0-9.]*\)f\{0,1\};.*/\1/p' content/settings/DataContent.cpp | head -n 1)
win_delay=${win_delay:-1.5}

# Flattens a JSON file into "path<TAB>value" lines (Entries.0.levels.2<TAB>T03); strings lose
# their quotes. Enough for the content files: no escapes beyond \" and \\ are decoded.
flatten() {
  awk '
    BEGIN { RS = "\001" }
    {
      n = length($0); depth = 0; key[0] = ""; i = 1
      while (i <= n) {
        c = substr($0, i, 1)
        if (c == "{" || c == "[") {
          depth++; type[depth] = c; idx[depth] = 0; key[depth] = (c == "[") ? "0" : ""; i++
        } else if (c == "}" || c == "]") {
          depth--; i++
        } else if (c == ",") {
          if (type[depth] == "[") { idx[depth]++; key[depth] = idx[depth] } else key[depth] = ""
          i++
        } else if (c == "\"") {
          s = ""; i++
          while (i <= n && (c = substr($0, i, 1)) != "\"") {
            if (c == "\\") { i++; c = substr($0, i, 1) }
            s = s c; i++
          }
          i++
          # A string followed by a colon is a key.
          j = i; while (j <= n && substr($0, j, 1) ~ /[ \t\r\n]/) j++
          if (substr($0, j, 1) == ":" && type[depth] == "{") { key[depth] = s; i = j + 1 }
          else emit(s)
        } else if (c ~ /[-0-9tfn]/) {
          s = ""
          while (i <= n && (c = substr($0, i, 1)) ~ /[-+0-9.eEtruefalsn]/) { s = s c; i++ }
          emit(s)
        } else i++
      }
    }
    function emit(v,   p, d) {
      p = ""
      for (d = 1; d <= depth; d++) p = p (d > 1 ? "." : "") key[d]
      print p "\t" v
    }
  ' "$1"
}

# The raw levels in order: the levels of each pack of the progression's first record.
mapfile -t packs < <(flatten "$json/ProgressionSettings.json" | awk -F'\t' '$1 ~ /^Entries\.0\.levelPackIDs\./ { print $2 }')
[[ ${#packs[@]} -gt 0 ]] || { echo "soak: the progression lists no level packs" >&2; exit 2; }
pack_lines=$(flatten "$json/LevelPackSettings.json")
level_lines=$(flatten "$json/LevelSettings.json")
ids=()
for pack in "${packs[@]}"; do
  entry=$(awk -F'\t' -v id="$pack" '$1 ~ /^Entries\.[0-9]+\.LevelPackID$/ && $2 == id { split($1, p, "."); print p[2]; exit }' <<<"$pack_lines")
  [[ -n "$entry" ]] || { echo "soak: level pack '$pack' of the progression is not in LevelPackSettings" >&2; exit 2; }
  while IFS= read -r level; do ids+=("$level"); done < <(awk -F'\t' -v e="$entry" 'index($1, "Entries." e ".levels.") == 1 { print $2 }' <<<"$pack_lines")
done
[[ ${#ids[@]} -gt 0 ]] || { echo "soak: the progression has no levels" >&2; exit 2; }

# Timer of a level record (0 when it has none).
timer_of() {
  awk -F'\t' -v id="$1" '
    $1 ~ /^Entries\.[0-9]+\.LevelID$/ { split($1, p, "."); if ($2 == id) want = p[2] }
    $1 ~ /^Entries\.[0-9]+\.timer$/ { split($1, p, "."); timer[p[2]] = $2 }
    END { print (want != "" && (want in timer)) ? timer[want] + 0 : 0 }
  ' <<<"$level_lines"
}

keep=1
if [[ -z "$out" ]]; then
  out=$(mktemp -d "${TMPDIR:-/tmp}/pz-soak.XXXXXX")
  keep=0
fi
mkdir -p "$out"

# Flicks from 4 s (the cat has walked in by 3.5 s) until the owner is due: a short rightward drag
# across the table every few seconds, its height and reach varied per level and per flick so
# that the props leave the table along different paths.
write_input() { # level timer file
  awk -v level="$1" -v timer="$2" -v delay="$win_delay" 'BEGIN {
    start = 4.0; step = 2.8 + (level % 4) * 0.2; t = start; k = 0
    if (timer == 0) timer = 60 # no owner clock: a minute of flicks
    printf "# args: --level %d\n", level
    printf "# soak: level %d, timer %s s, a flick every %.1f s\n", level, timer, step
    while (t < start + timer) {
      y0 = 28 + (level * 3 + k * 5) % 9; y1 = y0 + (k % 3) - 1; x1 = 58 + (level + k * 7) % 9
      printf "drag %.2f %.2f 30%% %d%% %d%% %d%%\n", t, t + 0.2, y0, x1, y1
      t += step; k++
    }
    printf "end %.2f\n", start + timer + delay + 2.0
  }' > "$3"
}

# Plays one level; writes "ok|FAIL <line>" into its .result file.
play_level() { # raw-level id timer
  local n=$1 id=$2 timer=$3 base="$out/level-$1"
  rm -rf "$base.data"
  write_input "$n" "$timer" "$base.input"
  local seconds
  seconds=$(awk -v t="$timer" -v d="$win_delay" 'BEGIN { if (t == 0) t = 60; printf "%.2f", 4.0 + t + d + 2.0 }')
  local code=0
  "$bin" --headless --content "$content" --data-dir "$base.data" --level "$n" --input "$base.input" \
    --events "$base.jsonl" --seconds "$seconds" >"$base.out" 2>&1 || code=$?
  awk -v n="$n" -v id="$id" -v timer="$timer" -v delay="$win_delay" -v code="$code" '
    function num(key,   m) {
      if (match($0, "\"" key "\":-?[0-9.]+")) { m = substr($0, RSTART, RLENGTH); sub(/^[^:]*:/, "", m); return m + 0 }
      return -1
    }
    start == "" && /"kind":"design"/ && /"event":"FirstInput:/ { start = num("time") }
    result == "" && /"type":"flow"/ && /"event":"OnActionPhase(Success|Failure)"/ {
      result = ($0 ~ /Success/) ? "Success" : "Failure"; at = num("time")
    }
    END {
      head = sprintf("level %2d %-5s timer %3s s", n, id, timer)
      if (code != 0) { printf "FAIL %s: the game exited with code %s\n", head, code; exit }
      if (start == "") { printf "FAIL %s: the first flick never started the level\n", head; exit }
      # A level without owner clock (timer 0) cannot be lost by time: playing on is its result.
      if (timer == 0 && result == "") { printf "ok   %s: no owner clock, still playing after a minute\n", head; exit }
      deadline = start + (timer == 0 ? 60 : timer) + delay
      if (result == "") { printf "FAIL %s: no result by %.2f s (start %.2f + timer + win delay %s)\n", head, deadline, start, delay; exit }
      verdict = (at <= deadline + 1e-6) ? "ok  " : "FAIL"
      printf "%s %s: %s at %.2f s, %.2f s after the start (deadline %.2f s)\n", verdict, head, result, at, at - start, deadline
    }
  ' "$base.jsonl" >"$base.result" 2>/dev/null || echo "FAIL level $n $id: no event log" >"$base.result"
  rm -rf "$base.data"
}

echo "soak: ${#ids[@]} levels, $build build, win delay $win_delay s, $jobs at a time"
began=$(date +%s.%N)
running=0
for n in "${!ids[@]}"; do
  id=${ids[$n]}
  timer=$(timer_of "$id")
  play_level "$n" "$id" "$timer" &
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true
ended=$(date +%s.%N)

failed=0
for n in "${!ids[@]}"; do
  line=$(cat "$out/level-$n.result" 2>/dev/null || echo "FAIL level $n ${ids[$n]}: not played")
  echo "$line"
  [[ "$line" == ok* ]] || failed=$((failed + 1))
done
elapsed=$(awk -v a="$began" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
if [[ $failed -gt 0 ]]; then
  echo "soak: $failed of ${#ids[@]} levels did not end in time ($elapsed s); logs in $out" >&2
  exit 1
fi
echo "soak: all ${#ids[@]} levels ended in time ($elapsed s)"
[[ $keep -eq 1 ]] || rm -rf "$out"
