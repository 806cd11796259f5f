#!/usr/bin/env bash
# Takes the set of screenshots a designer looks at: every screen a player meets, at a phone
# (720x1280), a tall phone (540x1260) and a wide window (1280x720), each from a scripted run of
# the window build. Needs a display (an Xvfb one will do: `Xvfb :94 -screen 0 1400x1400x24 &`
# then DISPLAY=:94).
#
#   scripts/screenshots.sh [--bin PATH] [--content DIR] [--out DIR] [--sizes "WxH ..."] [--only NAME]
#
# --bin      the window build (default build/release/pawzolla)
# --content  the content folder to play (default: the binary's built-in content)
# --out      where the PNG files go (default out/shots), named NAME-WxH.png
# --only     take only the shots whose name contains this
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/release/pawzolla"
content=""
out="$root/out/shots"
sizes="720x1280 540x1260 1280x720"
only=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --bin) bin="$2"; shift 2 ;;
    --content) content="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    *) echo "screenshots.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ -z "${DISPLAY:-}" ]]; then
    echo "screenshots.sh: no DISPLAY; start one, e.g. Xvfb :94 -screen 0 1400x1400x24 & DISPLAY=:94" >&2
    exit 2
fi
[[ -x "$bin" ]] || { echo "screenshots.sh: no program at $bin" >&2; exit 2; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
scenarios="$root/tests/scenarios"
solutions="$root/tests/solutions"

# shot NAME SIZE SECONDS DATA-DIR ARGS...: one run that stops at SECONDS of game time.
shot() {
    local name="$1" size="$2" seconds="$3" data="$4"
    shift 4
    [[ -n "$only" && "$name" != *"$only"* ]] && return 0
    local args=(--screen "$size" --seconds "$seconds" --data-dir "$data" --quality high
        --screenshot "$out/$name-$size.png" --events "$work/$name-$size.jsonl")
    [[ -n "$content" ]] && args+=(--content "$content")
    if ! "$bin" "${args[@]}" "$@" >"$work/$name-$size.txt" 2>&1; then
        echo "screenshots.sh: $name at $size failed:" >&2
        tail -5 "$work/$name-$size.txt" >&2
        return 1
    fi
    echo "$out/$name-$size.png"
}

# A fresh data folder for each run: the player the scene needs starts from an empty one.
fresh() {
    local dir="$work/data-$1-$2"
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "$dir"
}

# A save made by playing: each level's recorded solution won headless in DIR, its result and any
# rating prompt answered by name the way tests/scenarios do, so the next run starts where a player
# who won them would. played DIR LEVEL...
played() {
    local dir="$1"
    shift
    local level solution end k t
    for level in "$@"; do
        solution="$(ls "$solutions"/level-"$(printf '%02d' "$level")"-*.input)"
        end="$(awk '$1 == "end" { print $2 }' "$solution")"
        {
            grep -v '^#\|^end' "$solution"
            for k in 1 2 3 4 5 6 7 8 9 10 11 12; do
                t="$(awk -v e="$end" -v k="$k" 'BEGIN { printf "%.2f", e + k * 0.6 }')"
                printf 'at %s tap ReviewLater\nat %s tap NextButton\n' "$t" "$t"
            done
            awk -v e="$end" 'BEGIN { printf "end %.2f\n", e + 9 }'
        } >"$work/played-$level.input"
        local args=(--headless --level "$level" --data-dir "$dir" --input "$work/played-$level.input")
        [[ -n "$content" ]] && args+=(--content "$content")
        if ! "$bin" "${args[@]}" >"$work/played-$level.txt" 2>&1; then
            echo "screenshots.sh: playing level $level for a save failed:" >&2
            tail -5 "$work/played-$level.txt" >&2
            return 1
        fi
    done
}

# The front end as it stands, with nobody tapping.
printf 'end 30\n' >"$work/idle.input"
# The customization menu opened from the front end, as a player does, so it shows the catalogue's
# items with their icons (the button shows once a player can afford an item).
printf 'at 2.0 tap CustomizeButton\nend 30\n' >"$work/customize.input"
# The third level won after two: its result goes on to the progress gift's reveal.
reveal_solution="$(ls "$solutions"/level-02-*.input)"
{
    grep -v '^#\|^end' "$reveal_solution"
    printf 'at 7.6 tap ReviewLater\nat 7.6 tap NextButton\nat 8.2 tap NextButton\nat 8.8 tap NextButton\nend 30\n'
} >"$work/reveal.input"

for size in $sizes; do
    shot first-time "$size" 5.2 "$(fresh ft "$size")" --input "$scenarios/first-time.input"
    shot result-mid-count "$size" 9.6 "$(fresh rc "$size")" --input "$scenarios/first-time.input"
    shot mid-flight "$size" 4.4 "$(fresh mf "$size")" --level 10 --input "$scenarios/push-prop.input"
    shot boss "$size" 7.4 "$(fresh bo "$size")" --level 11 --input "$scenarios/win-boss.input"
    shot cloth "$size" 5.6 "$(fresh cl "$size")" --level 14 --input "$scenarios/win-table-cloth.input"
    shot coin-rush "$size" 14.0 "$(fresh cr "$size")" --level 8 --input "$scenarios/win-coin-rush.input"
    shot pause "$size" 6.3 "$(fresh pa "$size")" --level 1 --input "$scenarios/pause-options.input"
    shot front-end "$size" 2.5 "$(fresh fe "$size")" --level 3 --input "$work/idle.input"
    shot chest-room "$size" 2.5 "$(fresh ch "$size")" --scene Chests --input "$work/idle.input"
    if [[ -z "$only" || "reveal" == *"$only"* ]]; then
        data="$(fresh rv "$size")"
        played "$data" 0 1
        shot reveal "$size" 11.5 "$data" --level 2 --input "$work/reveal.input"
    fi
    if [[ -z "$only" || "customization" == *"$only"* ]]; then
        data="$(fresh cu "$size")"
        played "$data" 0 1 2 3 4
        shot customization "$size" 3.6 "$data" --level 5 --input "$work/customize.input"
    fi
done
