#!/usr/bin/env bash
# Plays N simulated players headless, each from a fresh data folder of its own, all sending their
# analytics to one collector: a real end-to-end run that feeds `pawzolla-collector report`.
#
# Usage: scripts/simulate-players.sh N [--levels K] [--collector URL] [--build release|debug]
#                                      [--jobs J] [--seed S] [--out DIR]
#   N            players (1 to 100000)
#   --levels     how far the progression goes: raw levels 0 to K-1 (default 15)
#   --collector  where the players send (default: a fresh collector this script starts on a free
#                port with the store DIR/collector.sqlite, and stops at the end)
#   --build      which preset's binaries play (default: release if built, else debug), or
#   --bin-dir    the folder that holds pawzolla and pawzolla-collector
#   --jobs       players at once (default: every processor)
#   --seed       seed of the players' skills and mistakes (default 1)
#   --out        where the players' folders go (default out/simulate, emptied first)
#
# A player has a skill: how far its drags land from the recorded solutions in tests/solutions/
# (a tenth of the players play badly, far off the mark). Each player plays one session of the game
# from its first start, the first-time level onward, through the normal flow: one input script
# (session.input in its folder) holds a section for every attempt at every level, played when the
# game says the level is set up, and the taps of the result screens, the progress gift, the chest
# room and the store review (see session_script). After a failed attempt a player may give up for
# good, the impatient ones sooner; after a pass a few stop coming back. Each session's event log
# stays in the player's folder; the script ends by counting the progression events those logs
# hold and, with its own collector, checks the report's funnel against them.
# Exit code: 0, 2 on a usage error, 1 when a session failed or the funnel differs from the logs.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '4,15p' "$0" | sed 's/^# \{0,1\}//'; }
[[ $# -ge 1 ]] || { usage >&2; exit 2; }
players="$1"
shift
[[ "$players" =~ ^[0-9]+$ && "$players" -ge 1 && "$players" -le 100000 ]] ||
  { echo "simulate-players: N must be a number from 1 to 100000, not '$players'" >&2; exit 2; }
levels=15
collector=""
build=""
bin_dir=""
jobs="$(nproc)"
seed=1
out=out/simulate
while [[ $# -gt 0 ]]; do
  case "$1" in
    --levels) levels="${2:?--levels needs a number}"; shift 2 ;;
    --collector) collector="${2:?--collector needs a URL}"; shift 2 ;;
    --build) build="${2:?--build needs release or debug}"; shift 2 ;;
    --bin-dir) bin_dir="${2:?--bin-dir needs a folder}"; shift 2 ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift 2 ;;
    --seed) seed="${2:?--seed needs a number}"; shift 2 ;;
    --out) out="${2:?--out needs a folder}"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "simulate-players: unknown option '$1'" >&2; usage >&2; exit 2 ;;
  esac
done
for n in "$levels" "$jobs" "$seed"; do
  [[ "$n" =~ ^[0-9]+$ ]] || { echo "simulate-players: '$n' is not a whole number" >&2; exit 2; }
done
[[ "$levels" -ge 1 && "$jobs" -ge 1 ]] || { echo "simulate-players: --levels and --jobs start at 1" >&2; exit 2; }
if [[ -z "$bin_dir" ]]; then
  if [[ -z "$build" ]]; then
    build=debug
    [[ -x build/release/pawzolla && -x build/release/pawzolla-collector ]] && build=release
  fi
  [[ "$build" == release || "$build" == debug ]] || { echo "simulate-players: --build is release or debug" >&2; exit 2; }
  bin_dir="build/$build"
fi
command -v curl >/dev/null || { echo "simulate-players: needs curl (apt-get install curl)" >&2; exit 1; }
game="$bin_dir/pawzolla"
server="$bin_dir/pawzolla-collector"
[[ -x "$game" && -x "$server" ]] ||
  { echo "simulate-players: build first: cmake --build --preset ${build:-debug} (no $game or $server)" >&2; exit 1; }

# Only a folder this script made is emptied: never one that holds anything else.
if [[ -e "$out" && ! -f "$out/.simulate-players" && -n "$(ls -A "$out" 2>/dev/null)" ]]; then
  echo "simulate-players: $out holds other files; give --out an empty or new folder" >&2
  exit 2
fi
rm -rf "$out"
mkdir -p "$out"
touch "$out/.simulate-players"
out="$(cd "$out" && pwd)"
server_pid=""
cleanup() { [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null; true; }
trap cleanup EXIT
if [[ -z "$collector" ]]; then
  "$server" serve --listen 127.0.0.1:0 --store "sqlite:$out/collector.sqlite" >"$out/collector.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q "listening on" "$out/collector.log" 2>/dev/null && break
    sleep 0.1
  done
  collector="$(grep -o 'http://[0-9.:]*/events' "$out/collector.log" | head -1)"
  [[ -n "$collector" ]] || { echo "simulate-players: the collector did not start:" >&2; cat "$out/collector.log" >&2; exit 1; }
fi
echo "simulate-players: $players players, levels 0 to $((levels - 1)), sending to $collector"

# The recorded solution of a raw level.
solution_of() { ls tests/solutions/level-"$(printf %02d "$1")"-*.input 2>/dev/null | head -1; }

# A recorded solution's times count from the start of a `--level N` run, whose level is set up
# for the first touch (the script's cue "ready N") at this second.
ready_at=1.55
# Attempts at one level before a player gives up whatever its patience.
max_attempts=10
# A session longer than this (game seconds) is cut: a player stuck on a screen ends there.
session_bound=3000

# Writes a player's whole session as one input script: for each attempt at each level (cue
# "ready L"), the level's recorded solution with every drag and move end moved by a normal error
# of $1 percentage points; after a loss ("lost L") the result screen's continue button, or the
# player gives up for good (chance $2); after a pass ("won L") the result screen, the progress
# gift let go, the chest room's chests and "no thanks", or the player stops (chance $3); from
# level 10 on the store review that a level may open with is answered. Flow
# buttons are tapped a few times on a cadence: a tap at a screen not showing yet is a missed tap
# (the run's log names it) and a later one takes it. $4 seeds the draws, $5 is the first level
# the player never plays.
session_script() {
  local files=()
  local l
  for ((l = 0; l < $5; l++)); do files+=("$(solution_of "$l")"); done
  awk -v sigma="$1" -v give_up="$2" -v stop_after="$3" -v seed="$4" -v levels="$5" \
      -v ready="$ready_at" -v attempts="$max_attempts" -v bound="$session_bound" '
    function gauss() { return sqrt(-2 * log(1 - rand())) * cos(6.2831853 * rand()) }
    function off(v,   n) { n = v + 0; n += sigma * gauss(); if (n < 1) n = 1; if (n > 99) n = 99; return sprintf("%.2f%%", n) }
    function t(v,   n) { n = v - ready; return sprintf("%.3f", n < 0 ? 0 : n) }
    function taps(name, from, to, step,   x) { for (x = from; x <= to + 1e-9; x += step) printf "at %.1f tap %s\n", x, name }
    BEGIN {
      srand(seed); level = -1
      printf "# A simulated player (skill %s, patience %s), written by scripts/simulate-players.sh\n", sigma, give_up
      printf "end %d\n", bound
    }
    FNR == 1 { level++ }
    /^#/ || /^end / || NF == 0 { next }
    { line[level, ++count[level]] = $0 }
    END {
      for (l = 0; l < levels; l++) {
        for (k = 1; k <= attempts; k++) {
          printf "on ready %d\n", l
          # From level 10 on, a level after a win may open with the store review: the player
          # rates it (one to five stars) or puts it off; the level waits meanwhile.
          if (l >= 10) {
            if (rand() < 0.7) printf "at 0.4 tap ReviewStar_%d\nat 0.8 tap ReviewRate\n", 1 + int(5 * rand())
            else print "at 0.6 tap ReviewLater"
          }
          # The first attempt of a new player opens with the first-time cinematic: the prompt
          # invites the one drag that wins the first level a few seconds later.
          if (l == 0 && k == 1) { printf "drag 3.95 4.15 %s %s %s %s\n", "30%", "30%", off(60), off(37); }
          else for (i = 1; i <= count[l]; i++) {
            split(line[l, i], f, " ")
            if (f[1] == "drag") printf "drag %s %s %s %s %s %s\n", t(f[2]), t(f[3]), f[4], f[5], off(f[6]), off(f[7])
            else if (f[1] == "at" && f[3] == "move") printf "at %s move %s %s\n", t(f[2]), off(f[4]), off(f[5])
            else if (f[1] == "at") { $0 = line[l, i]; $2 = t(f[2]); print }
          }
          printf "on lost %d\n", l
          if (k == attempts || rand() < give_up) print "end 1"
          else taps("NextButton", 2.0, 5.0, 0.5)
        }
        printf "on won %d\n", l
        if (rand() < stop_after) { print "end 1"; continue }
        taps("NextButton", 2.0, 5.0, 0.5)
        taps("LoseButton", 3.5, 8.0, 0.5)
        for (x = 4.0; x <= 12.0; x += 1.8) { taps("Chest_0", x, x, 1); taps("Chest_4", x + 0.6, x + 0.6, 1); taps("Chest_8", x + 1.2, x + 1.2, 1) }
        taps("NoThanksButton", 9.0, 15.0, 1.0)
      }
      printf "on ready %d\nend 0.5\n", levels
    }' "${files[@]}"
}

# What a player's last run had not sent when it stopped (the game never waits for the collector at
# exit) would go with its next run; the player has none, so it is sent here, batch by batch, as the
# game's uploader sends it.
deliver_rest() {
  local queue="$1/data/event-queue.jsonl" answer batch
  [[ -s "$queue" ]] || return 0
  split -l 50 "$queue" "$1/rest-"
  for batch in "$1"/rest-*; do
    answer="$(printf '{"events":[%s]}' "$(paste -sd, "$batch")" |
      curl -sS --noproxy '*' -m 20 -H 'Content-Type: application/json' --data-binary @- "$collector")" || return 1
    [[ "$answer" == "{\"accepted\":$(wc -l <"$batch")}" ]] || { echo "collector answered: $answer" >"$1/rest.out"; return 1; }
  done
  rm -f "$1"/rest-*
}

# One player: $1 its number. Writes its folder, its session's script, log and a summary line.
play() {
  local p="$1" dir="$out/player-$1" rng=$(( seed * 100003 + $1 ))
  mkdir -p "$dir/data"
  # Skill, patience and the chance to stop after a pass, from the player's own draw.
  read -r sigma give_up stop_after < <(awk -v s="$rng" 'BEGIN { srand(s); u = rand();
    sigma = (rand() < 0.1) ? 12 + 10 * rand() : 0.3 + 5 * u * u;
    printf "%.2f %.2f %.2f\n", sigma, (rand() < 0.3) ? 0.5 : 0.15, 0.03 }')
  local status=ok
  session_script "$sigma" "$give_up" "$stop_after" "$rng" "$levels" >"$dir/session.input"
  if ! "$game" --headless --data-dir "$dir/data" --seed "$rng" --input "$dir/session.input" \
      --events "$dir/session.jsonl" --collector "$collector" >"$dir/session.out" 2>&1; then
    status=failed
  fi
  # A session that ran to the bound was stuck somewhere (its log says where).
  if grep -q '"type":"exit"' "$dir/session.jsonl" &&
     awk -v b="$session_bound" -F'"time":' 'END { split($2, a, ","); exit !(a[1] + 0 >= b) }' "$dir/session.jsonl"; then
    status=stuck
  fi
  local attempts passed
  attempts="$(grep -c '"request":"progression","status":"start"' "$dir/session.jsonl" || true)"
  passed="$(grep -c '"request":"progression","status":"complete"' "$dir/session.jsonl" || true)"
  deliver_rest "$dir" || status=failed
  echo "$p $status $sigma $attempts $passed" >"$dir/summary"
}

progress() {
  local done="$1" width=40
  local filled=$(( done * width / players ))
  printf '\r[%s%s] %d/%d players' "$(printf '%*s' "$filled" '' | tr ' ' '#')" \
    "$(printf '%*s' "$((width - filled))" '' | tr ' ' '.')" "$done" "$players" >&2
}

started=0
finished=0
running=()
progress 0
while [[ $finished -lt $players ]]; do
  while [[ $started -lt $players && ${#running[@]} -lt $jobs ]]; do
    play "$started" &
    running+=($!)
    started=$((started + 1))
  done
  # The collector runs in the background too: wait for the players only.
  wait -n "${running[@]}" || true
  still=()
  for pid in "${running[@]}"; do
    kill -0 "$pid" 2>/dev/null && still+=("$pid")
  done
  running=("${still[@]}")
  finished=$((started - ${#running[@]}))
  progress "$finished"
done
echo >&2

failed="$(cat "$out"/player-*/summary | awk '$2 == "failed"' | wc -l)"
# The players' own logs, counted level by level: who started it, how many starts, passes and
# fails, who passed it at the first attempt, and whose last level it was.
{
  printf 'level\tplayers\tstarts\tcompletes\tfails\tfirst_try\tlast_here\n'
  for f in "$out"/player-*/session.jsonl; do
    [[ -f "$f" ]] || continue
    p="${f#"$out"/player-}"
    grep -o '"request":"progression","status":"[a-z]*","level":"Level_[0-9]*"' "$f" |
      sed "s/.*\"status\":\"\\([a-z]*\\)\",\"level\":\"Level_0*\\([0-9][0-9]*\\)\"/${p%%/*} \\1 \\2/" || true
  done | awk '{ n[$3]++; last[$1] = $3
      if ($2 == "start") { s[$3]++; if (!(($3, $1) in who)) { who[$3, $1] = 1; pl[$3]++ } }
      else { if ($2 == "complete") c[$3]++; else f[$3]++
             if (!(($3, $1) in outcome)) { outcome[$3, $1] = $2; if ($2 == "complete") ft[$3]++ } } }
    END { for (p in last) here[last[p]]++
          for (l in n) printf "%d\t%d\t%d\t%d\t%d\t%d\t%d\n", l, pl[l], s[l], c[l], f[l], ft[l], here[l] }' | sort -n
} >"$out/logged.tsv"
echo "simulate-players: done; the players' own logs counted in $out/logged.tsv:"
column -t "$out/logged.tsv"
if [[ -n "$server_pid" ]]; then
  # The funnel from the collector against the logs' counts: players per level, the share who
  # passed at the first attempt and the share whose last level it was, as the report rounds them.
  "$server" report --store "sqlite:$out/collector.sqlite" --out "$out/report" >"$out/report.txt"
  awk 'table && $1 ~ /^[0-9]+$/ { print $1 "\t" $3 "\t" $4 "\t" $7 } $1 == "level" { table = 1 } /^$/ && table { exit }' \
    "$out/report.txt" >"$out/reported.tsv"
  tail -n +2 "$out/logged.tsv" |
    awk -F'\t' '{ printf "%d\t%d\t%.1f\t%.1f\n", $1, $2, 100 * $6 / $2, 100 * $7 / $2 }' >"$out/expected.tsv"
  if ! diff "$out/expected.tsv" "$out/reported.tsv" >"$out/funnel.diff"; then
    echo "simulate-players: the collector's funnel differs from the logs (level, players, first-try %, never came back %; < logs, > report):" >&2
    cat "$out/funnel.diff" >&2
    exit 1
  fi
  echo "simulate-players: the collector's funnel (players, first-try passes, last levels) matches the logs;"
  echo "  the report is in $out/report/ ($server report --store sqlite:$out/collector.sqlite)"
fi
stuck="$(cat "$out"/player-*/summary | awk '$2 == "stuck"' | wc -l)"
[[ "$stuck" -eq 0 ]] || echo "simulate-players: $stuck players' sessions ran to the bound of $session_bound s (see their session.out)" >&2
[[ "$failed" -eq 0 ]] || { echo "simulate-players: $failed players had a session that failed (see their session.out)" >&2; exit 1; }
