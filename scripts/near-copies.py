#!/usr/bin/env python3
"""Lists the pairs of levels in the content that are near-copies of each other.

Two levels are near-copies when they share the mode and the multiset of props, hold the same
number of each kind of placement (stars, hoops, keys, barriers, coin grids), the placements of
each kind lie on average less than 0.35 m from their partners (matched greedily, nearest pair
first, which is the same both ways round) and the owner's timers are within 5 s of each other.

Usage: scripts/near-copies.py [--content DIR] [--closest N]
  --content  the folder that holds JSON/ (default: content)
  --closest  also show the N pairs that come closest without being near-copies (default 0)
Exit code: 0 when no two levels are near-copies, 1 when some are (each pair on a line), 2 on bad
input.
"""
import argparse
import json
import math
import sys
from collections import Counter
from pathlib import Path

MOST_DISTANCE = 0.35  # metres, mean over the matched placements of a kind
MOST_TIMER_GAP = 5.0  # seconds
DEFAULT_TIMER = 60.0

KINDS = {
    "stars": ("stars", "location"),
    "hoops": ("casketballHoops", "location"),
    "keys": ("keys", "location"),
    "barriers": ("barriers", "location"),
    "coin grids": ("coinRush", "bottomleft"),
}


def present(level, key):
    value = level.get(key)
    if value is None:
        return False
    if isinstance(value, (list, str)):
        return len(value) > 0
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return value > 0
    return True


def mode_of(level):
    # In the order the level manager tells them apart.
    for key, mode in (("coinRush", "coin-rush"), ("bossID", "boss"), ("CatsketBallTarget", "hoops"),
                      ("TableClothTarget", "table-cloth")):
        if present(level, key):
            return mode
    return "stars"


def props_of(level):
    if isinstance(level.get("props"), list) and level["props"]:
        return Counter(level["props"])
    if isinstance(level.get("prop"), str) and level["prop"]:
        return Counter([level["prop"]])
    return Counter()


def points(level, key, where):
    out = []
    for item in level.get(key) or []:
        p = item.get(where) or {} if isinstance(item, dict) else {}
        out.append(tuple(float(p.get(axis, 0.0)) for axis in ("x", "y", "z")))
    return out


def mean_matched_distance(a, b):
    """Mean distance over a greedy matching of two equally long lists, nearest pair first."""
    if not a:
        return 0.0
    pairs = sorted((math.dist(p, q), i, j) for i, p in enumerate(a) for j, q in enumerate(b))
    used_a, used_b, total = set(), set(), 0.0
    for d, i, j in pairs:
        if i in used_a or j in used_b:
            continue
        used_a.add(i)
        used_b.add(j)
        total += d
    return total / len(a)


def closeness(a, b):
    """None when the two cannot be near-copies; otherwise the largest mean distance of a kind."""
    if mode_of(a) != mode_of(b) or props_of(a) != props_of(b):
        return None
    if abs(float(a.get("timer", DEFAULT_TIMER)) - float(b.get("timer", DEFAULT_TIMER))) > MOST_TIMER_GAP:
        return None
    worst = 0.0
    for key, where in KINDS.values():
        pa, pb = points(a, key, where), points(b, key, where)
        if len(pa) != len(pb):
            return None
        worst = max(worst, mean_matched_distance(pa, pb))
    return worst


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--content", default="content")
    parser.add_argument("--closest", type=int, default=0)
    args = parser.parse_args()
    path = Path(args.content) / "JSON" / "LevelSettings.json"
    try:
        levels = json.loads(path.read_text())["Entries"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        print(f"near-copies: cannot read the levels of {path}: {e}", file=sys.stderr)
        return 2
    copies, near = [], []
    for i in range(len(levels)):
        for j in range(i + 1, len(levels)):
            c = closeness(levels[i], levels[j])
            if c is None:
                continue
            pair = (c, levels[i].get("LevelID", f"#{i}"), levels[j].get("LevelID", f"#{j}"))
            (copies if c < MOST_DISTANCE else near).append(pair)
    for c, a, b in sorted(copies):
        print(f"near-copies: {a} and {b} (placements {c:.2f} m apart at most, under {MOST_DISTANCE} m)")
    for c, a, b in sorted(near)[: args.closest]:
        print(f"closest: {a} and {b} (placements {c:.2f} m apart)")
    print(f"near-copies: {len(levels)} levels, {len(copies)} pairs of near-copies")
    return 1 if copies else 0


if __name__ == "__main__":
    sys.exit(main())
