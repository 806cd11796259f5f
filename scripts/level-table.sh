#!/usr/bin/env bash
# Writes the designers' difficulty table docs/levels.md and its chart docs/levels.svg from the
# solver's figures in tests/solutions/figures.tsv (written by scripts/solve-all.sh) and each
# level's targetDifficulty and difficultyBand (read from the content by `pawzolla solve --list`).
#
# Usage: scripts/level-table.sh [FIGURES] [OUT.md] [OUT.svg]
#   PAWZOLLA_BIN  the binary that lists the levels (default build/release/pawzolla, else debug)
set -euo pipefail
cd "$(dirname "$0")/.."
figures=${1:-tests/solutions/figures.tsv}
md=${2:-docs/levels.md}
svg=${3:-docs/levels.svg}
[[ -r "$figures" ]] || { echo "level-table: cannot read $figures (run scripts/solve-all.sh)" >&2; exit 2; }
bin=${PAWZOLLA_BIN:-}
if [[ -z "$bin" ]]; then
  for b in build/release/pawzolla build/debug/pawzolla; do
    [[ -x "$b" ]] && { bin=$b; break; }
  done
fi
[[ -n "$bin" && -x "$bin" ]] || { echo "level-table: no pawzolla binary to read the targets with; build it first" >&2; exit 2; }

# The figures with each level's target and band appended (columns 15 and 16; "-" without one).
joined=$(mktemp "${TMPDIR:-/tmp}/level-table.XXXXXX")
trap 'rm -f "$joined"' EXIT
"$bin" solve --list | awk -F'\t' -v OFS='\t' '
  NR == FNR { target[$2] = $5; band[$2] = $6; next }
  FNR == 1 { print $0, "target", "band"; next }
  { print $0, (($2 in target) ? target[$2] : "-"), (($2 in band) ? band[$2] : "-") }
' - "$figures" >"$joined"

# How many measured levels lie within 10 points of their target, and within their own band.
read -r measured within10 withinband < <(awk -F'\t' '
  NR > 1 && $12 != "-" && $12 != "" && $15 != "-" {
    m++; d = $12 - $15; if (d < 0) d = -d
    if (d <= 10) w++
    if (d <= $16) b++
  }
  END { printf "%d %d %d\n", m, w, b }
' "$joined")
share10=$(awk -v m="$measured" -v w="$within10" 'BEGIN { printf "%.0f", (m > 0 ? 100 * w / m : 0) }')

# The chart: the designed curve (each level's target, its band shaded) and the measured share of
# a typical player's attempts that win (a point coloured by mode, its 95 % interval a whisker);
# higher is easier. An unsolved or unmeasured level shows a hollow point on its target.
awk -F'\t' '
  NR == 1 { next }
  { n++; level[n] = $1; id[n] = $2; mode[n] = $3; status[n] = $5; player[n] = $12; low[n] = $13; high[n] = $14
    target[n] = $15; band[n] = $16 }
  END {
    W = 1000; H = 380; L = 60; R = 20; T = 30; B = 70
    pw = W - L - R; ph = H - T - B
    colour["stars"] = "#3b6fb6"; colour["coin rush"] = "#d9a400"; colour["hoops"] = "#2e9e5b"
    colour["table cloth"] = "#a05bc4"; colour["boss"] = "#c0392b"
    printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"11\">\n", W, H, W, H
    printf "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", W, H
    printf "<text x=\"%d\" y=\"18\" font-size=\"13\">Share of a typical player'"'"'s attempts that win: the target curve (line, band shaded) and the measure (points)</text>\n", L
    for (g = 0; g <= 100; g += 25) {
      gy = T + ph - g / 100 * ph
      printf "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", L, gy, L + pw, gy
      printf "<text x=\"%d\" y=\"%.1f\" text-anchor=\"end\">%d %%</text>\n", L - 6, gy + 4, g
    }
    step = n > 1 ? pw / (n - 1) : 0
    for (i = 1; i <= n; i++) {
      x[i] = L + (i - 1) * step
      has[i] = target[i] != "-" && target[i] != ""
      t = has[i] ? target[i] : 0; b = has[i] ? band[i] : 0
      ty[i] = T + ph - t / 100 * ph
      up[i] = T + ph - (t + b > 100 ? 100 : t + b) / 100 * ph
      dn[i] = T + ph - (t - b < 0 ? 0 : t - b) / 100 * ph
    }
    # The band, the curve through the targets, then the measured points over them.
    band_path = ""; back = ""; curve = ""
    for (i = 1; i <= n; i++) {
      if (!has[i]) continue
      band_path = band_path (band_path == "" ? "M" : " L") sprintf("%.1f %.1f", x[i], up[i])
      back = sprintf(" L%.1f %.1f", x[i], dn[i]) back
      curve = curve (curve == "" ? "M" : " L") sprintf("%.1f %.1f", x[i], ty[i])
    }
    if (band_path != "") printf "<path d=\"%s%s Z\" fill=\"#999\" fill-opacity=\"0.18\" stroke=\"none\"/>\n", band_path, back
    if (curve != "") printf "<path d=\"%s\" fill=\"none\" stroke=\"#555\" stroke-width=\"1.5\" stroke-dasharray=\"5 3\"/>\n", curve
    for (i = 1; i <= n; i++) {
      c = (mode[i] in colour) ? colour[mode[i]] : "#555"
      what = sprintf("level %s %s (%s): target %s", level[i], id[i], mode[i], has[i] ? target[i] " +- " band[i] : "none")
      if (status[i] == "solved" && player[i] != "-" && player[i] != "") {
        y = T + ph - player[i] / 100 * ph
        printf "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-opacity=\"0.5\"/>\n", x[i], T + ph - high[i] / 100 * ph, x[i], T + ph - low[i] / 100 * ph, c
        printf "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"5\" fill=\"%s\"><title>%s, measured %s %% (%s to %s)</title></circle>\n", x[i], y, c, what, player[i], low[i], high[i]
      } else {
        printf "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"5\" fill=\"white\" stroke=\"%s\" stroke-width=\"2\"><title>%s, not measured</title></circle>\n", x[i], has[i] ? ty[i] : T, c, what
      }
      printf "<text x=\"%.1f\" y=\"%d\" text-anchor=\"end\" transform=\"rotate(-60 %.1f %d)\">%s</text>\n", x[i] + 3, T + ph + 14, x[i] + 3, T + ph + 14, id[i]
    }
    lx = L; ly = H - 8
    split("stars,coin rush,hoops,table cloth,boss", names, ",")
    for (k = 1; k <= 5; k++) {
      printf "<circle cx=\"%d\" cy=\"%d\" r=\"4\" fill=\"%s\"/><text x=\"%d\" y=\"%d\">%s</text>\n", lx, ly - 4, colour[names[k]], lx + 8, ly, names[k]
      lx += 90
    }
    printf "<circle cx=\"%d\" cy=\"%d\" r=\"4\" fill=\"white\" stroke=\"#555\" stroke-width=\"2\"/><text x=\"%d\" y=\"%d\">not measured</text>\n", lx, ly - 4, lx + 8, ly
    lx += 100
    printf "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#555\" stroke-width=\"1.5\" stroke-dasharray=\"5 3\"/><text x=\"%d\" y=\"%d\">target (band shaded)</text>\n", lx, ly - 4, lx + 24, ly - 4, lx + 30, ly
    print "</svg>"
  }
' "$joined" >"$svg"

{
  echo "# Levels and how hard they are"
  echo
  echo "Generated by \`scripts/level-table.sh\` from the solver's figures (\`tests/solutions/figures.tsv\`,"
  echo "written by \`scripts/solve-all.sh\`) and the targets of the content; do not edit by hand. For each"
  echo "raw level of the progression: its mode, the owner's timer, its target difficulty, how often a"
  echo "typical player wins it, the share of the solver's tries that won and the fewest drags that won."
  echo "Seconds are the solver's wall time on the machine that ran it, with every processor playing. The"
  echo "key column is the share of the wins whose flights also took the level's key (on a level where a"
  echo "key is due; \"-\" where the level shows none)."
  echo
  echo "**$within10 of the $measured measured levels ($share10 %) lie within 10 points of their target**"
  echo "($withinband within their own band)."
  echo
  echo "## Difficulty: how often a typical player wins"
  echo
  echo "A level's difficulty is the share of a typical player's attempts that win: \"72\" reads \"about"
  echo "72 % of attempts by a typical player win\", so a higher number is an easier level. It is measured"
  echo "on the level's recorded solution (\`tests/solutions/level-NN-ID.input\`), the input the replay test"
  echo "proves: a typical player has found that way to win and plays it as a person would, \`--plays\`"
  echo "times (96 in the figures here). Each attempt makes the recorded drags in their order and rhythm"
  echo "and, while the owner's timer runs, goes through them again with the props that come next (a"
  echo "player who missed a star takes the shot again); on a table-cloth level the recorded pull scrubs"
  echo "on until the owner is due. Every drag of an attempt is off by an independent normal error of the"
  echo "sizes below (\`PlayerHand\` in \`app/SolvePlan.h\`, one standard deviation each), from a generator"
  echo "seeded by the seed alone, so the same solution and seed always measure the same. The share of the"
  echo "attempts that win is the figure, with its 95 % interval (Wilson's): with 96 plays a level"
  echo "measured at 80 % lies between about 71 and 87 %."
  echo
  echo "| what strays | a typical player's deviation |"
  echo "| --- | --- |"
  echo "| a drag's length (its extent across the screen) | 1.5 % of the screen's width |"
  echo "| a drag's height (its rise) | 1.0 % of the screen's height |"
  echo "| a drag's speed (its duration) | a factor e^N(0, 0.1): about 10 % slower or faster |"
  echo "| a drag's moment (when it starts) | 0.03 s |"
  echo "| a pull's reach point and stroke depth | 1.5 % of the screen |"
  echo "| a pull's period and its start | a factor e^N(0, 0.05), and 0.05 s |"
  echo
  echo "The measure says how forgiving the win is and how much time the owner leaves to take a shot again,"
  echo "not how long the way to win takes to find (that is the share of the search's tries, the older"
  echo "figure). A coin rush is won whatever the drags once its timer runs out, so it always measures 100."
  echo "\`scripts/solve-all.sh\` measures each level it solves; \`scripts/solve-all.sh --measure-only\`"
  echo "measures the recorded solutions again without searching (\`pawzolla solve --level N --measure"
  echo "FILE --plays 96\` for one level, about 5 s each in release with 6 plays at once) and rewrites only"
  echo "the difficulty columns. A recorded solution that no longer wins is reported and not measured."
  echo
  echo "## The designed curve"
  echo
  echo "Every level carries its place on the curve in its record: \`targetDifficulty\` (0 to 100, the share"
  echo "of a typical player's attempts that should win) and \`difficultyBand\` (points the measure may stray"
  echo "from it, default 10). Beside the source tree \`pawzolla content check\` holds the measure to it: a"
  echo "raw level without a target, or solved without a measure in \`figures.tsv\`, is a fault; a level"
  echo "measured outside its target +- band is a warning naming it; and fewer than 90 % of the measured"
  echo "levels within their band is a fault of the curve."
  echo
  echo "The curve is shaped as follows:"
  echo
  echo "- **Onboarding** (the first ten levels): every target above 80, the first level at 95, falling"
  echo "  gently as the drag, keys, the first coin rush and the first hoops come in."
  echo "- **A sawtooth per pack**: a pack opens with relief (90 to 95), rises through its star levels and"
  echo "  peaks on its boss or its last mode level (the first boss at 60, the evening packs' boss and cloth"
  echo "  at 35, the hardest of the progression). A hoops or table-cloth level inside a pack is a smaller"
  echo "  peak, and the level after any peak is relief again."
  echo "- **Coin rushes** are bonus rounds that cannot be lost: their target is 100, a rest between peaks."
  echo
  echo "Where a mode measures easier than its curve point would want (most hoops and cloth levels win"
  echo "nearly always once found), the target stands within 10 points of the measure, so the peak is a"
  echo "shallow one; a level that measures far off its curve point and cannot be tuned without losing its"
  echo "recorded solution keeps its honest target and shows as a warning (below, \"no\")."
  echo
  echo "### Beside the collector's pass rates"
  echo
  echo "\`pawzolla-collector report\` gives each level's first-attempt pass rate over the players it"
  echo "heard from; \`scripts/simulate-players.sh\` feeds it with simulated players who replay the"
  echo "recorded solution with the drag's end point off by a normal error of their own skill (0.3 to"
  echo "5.3 % of the screen, about 1.6 % for the median player, in both directions, and no error of"
  echo "speed or moment), and a tenth who play badly (12 to 22 %). The median simulated player's hand is"
  echo "close to the typical player's here, so for the nine tenths of skilled players the first-attempt"
  echo "pass rate should lie near the difficulty, within its interval; the bad tenth and the players"
  echo "whose skill is worse than the median pull the observed rate below it, so the report's rate sits"
  echo "a few points under the difficulty on a forgiving level and well under it on a precise one (where"
  echo "every extra percent of error costs wins). A level whose observed rate stands far above its"
  echo "difficulty, or far below on a forgiving level, is one the model misjudges: the report names the"
  echo "three levels where the two stand farthest apart. The simulated players make the recorded drags"
  echo "once and do not take a missed shot again, so where the difficulty owes much to the second round"
  echo "(a boss of many hits, a short timer) their rate sits further under it."
  echo
  echo "![Difficulty along the progression]($(basename "$svg"))"
  echo
  echo "## Generating a level to a difficulty"
  echo
  echo "    pawzolla generate --mode M --location L --target D [--seed S] [--out FILE] [--band B]"
  echo "                      [--rounds R] [--tries K] [--plays P] [--jobs J] [--solution FILE]"
  echo "                      [--content DIR]"
  echo
  echo "proposes a level of mode M (\`stars\`, \`coin-rush\`, \`hoops\`, \`table-cloth\`, \`boss\`) at the"
  echo "location L whose difficulty, measured as above, lands within B points (default 10) of D. A"
  echo "proposal starts from a shipped level of the mode at that location, chosen by the seed, and takes"
  echo "its props (in an order of the seed's), keys, barriers, coin grids and boss; one dial, its"
  echo "hardness from 0 to 1, then sets what makes it hard within the span of the shipped levels of the"
  echo "mode: the number of stars or hoops and where they hang (farther and higher), how many of them"
  echo "swing and how fast, the nets to score, the boss's hit points, the props a cloth must break and"
  echo "the owner's timer (at the hard end shorter than any shipped one). Whether stars come one at a"
  echo "time is the seed's. Each round adds the proposal to a copy of the content in a pack of its own,"
  echo "solves it with \`pawzolla solve\` (\`--tries\` per round, default 1000, \`--jobs\` plays at once)"
  echo "and measures it with \`--plays\` (default 96) plays of a typical player; the dial is halved"
  echo "towards the target (an unsolved proposal counts as too hard) for at most \`--rounds\` rounds"
  echo "(default 12). The measure is not smooth along the dial (a second off the timer and the solver"
  echo "finds another win), so once the halving has closed in on a step that jumps over the band, the"
  echo "seed's next proposal (drawn from a seed derived from it: another start, other placements) takes"
  echo "over from where the dial stands. The record that lands is checked by \`pawzolla content check\` with it added and"
  echo "written to FILE (or standard output) as an ordinary LevelSettings record (LevelID"
  echo "\`GEN-<MODE>-<location>-T<target>-S<seed>\`, to be renamed at will), to be added to"
  echo "\`JSON/LevelSettings.json\` and a pack and edited like any other. Beside the source tree the"
  echo "content check wants a recorded solution for it: \`--solution FILE\` keeps the solver's winning"
  echo "script (for the level played after the progression's last, as it was solved), or solve it again"
  echo "where it lands with \`scripts/solve-all.sh --levels N\`. The same seed gives the same record. Exit code 0 when it landed, 1 when no"
  echo "round did (the line says which was nearest, or that none was solved), 2 on a bad option. A coin"
  echo "rush always measures 100, so a target it cannot reach is refused before anything is played."
  echo "In release with 6 plays at once a level takes from a few seconds (one round) to about a minute"
  echo "(a dozen rounds); a round takes longer the more tries its solver needs."
  echo
  echo "## The levels"
  echo
  echo "| level | id | mode | timer (s) | won | target (band) | a typical player wins (95 % interval) | within band | share of tries won | fewest drags | wins that took the key | tries | solver time (s) |"
  echo "| ---: | --- | --- | ---: | --- | ---: | ---: | --- | ---: | ---: | ---: | ---: | ---: |"
  awk -F'\t' 'NR > 1 {
    won = $5 == "solved" ? "yes" : "**not yet**"
    share = ($5 == "solved" && $8 != "-") ? sprintf("%s %%", $8) : "-"
    key = ($11 == "" || $11 == "-") ? "-" : sprintf("%s %%", $11)
    measured = !($12 == "" || $12 == "-")
    player = measured ? sprintf("%s %% (%s to %s)", $12, $13, $14) : "-"
    target = $15 == "-" ? "**none**" : sprintf("%s (+- %s)", $15, $16)
    d = $12 - $15; if (d < 0) d = -d
    inband = (!measured || $15 == "-") ? "-" : (d <= $16 ? "yes" : "**no**")
    printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, won, target, player, inband, share, $9, key, $6, $10
  }' "$joined"
  if [[ -s tests/solutions/UNSOLVED ]] && grep -qv '^#' tests/solutions/UNSOLVED; then
    echo
    echo "Not solved yet (\`tests/solutions/UNSOLVED\`):"
    echo
    grep -v '^#' tests/solutions/UNSOLVED | sed 's/^\([^ ]*\) /- **\1**: /'
  fi
} >"$md"
echo "level-table: wrote $md and $svg"
