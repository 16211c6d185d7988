#!/usr/bin/env python3
"""Writes the world-map level files under assets/levels/ from the recipes below.

Each level is a list of sections: a beat (tree gate, log line, pit row, ramp,
slalom, ...) placed along the safe fun line, with coin lines guiding the rider.
A recipe names the level's new idea and its difficulty; the beats take their
sizes from it. The checks at the bottom are the ones the course guide asks for
(safe gaps, no closed line, pool counts over 7 planes, checkpoints, finish,
endless tiers); a level that breaks one is not written.

Run from the repository root:  python3 tools/levels/make_levels.py
The tutorial is hand-made and is not touched.
"""

import json
import math
import os
import random
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
COLS = 31
ROWS = 20
MID = 15

CATALOGUE = json.load(open(os.path.join(ASSETS, "data", "levelassets.json")))
POOL = {a["assetname"]: a["initialnum"] for a in CATALOGUE}
PICKUPS = [p["pickupitem"] for p in json.load(open(os.path.join(ASSETS, "data", "pickups.json")))]
WORLDS = json.load(open(os.path.join(ASSETS, "data", "worlds.json")))

PASSABLE = {"HazardLog", "HazardLogLong", "RampSmall", "RampMedium", "RampLarge"}
CHECKPOINTS = {"Checkpoint", "Checkpoint_Wide"}
HAND_MADE = {"tutorial.json"}


def footprint(name):
    """Half width and half depth (in cells) of what a rider can hit, from the template's colliders."""
    path = os.path.join(ASSETS, "resources", name + ".json")
    if not os.path.exists(path):
        return None
    half_x = half_z = None

    def walk(node):
        nonlocal half_x, half_z
        for child in node.get("children", []):
            if child.get("tag") in ("Hazard", "PitFall"):
                pos = child.get("position", [0, 0, 0])
                scale = child.get("scale", [1, 1, 1])
                hx = abs(pos[0]) + scale[0] / 2
                hz = abs(pos[2]) + scale[2] / 2
                half_x = hx if half_x is None else max(half_x, hx)
                half_z = hz if half_z is None else max(half_z, hz)
            walk(child)

    walk(json.load(open(path)))
    return None if half_x is None else (half_x, half_z)


FOOTPRINTS = {name: footprint(name) for name in POOL}
HAZARDS = {name for name, fp in FOOTPRINTS.items() if fp is not None}


def span(centre, half, count=None):
    """Cells whose extent overlaps an object centred in cell `centre` with the given half size
    (limited to 0..count-1 when count is given)."""
    c = centre + 0.5
    cells = range(int(math.floor(c - half)) - 1, int(math.ceil(c + half)) + 1)
    return [j for j in cells if j + 1 > c - half and j < c + half and (count is None or 0 <= j < count)]


# --------------------------------------------------------------------------
# Chunks and budgets

class Chunk:
    def __init__(self, name, sequence, planes, budget=None, mindist=None, maxdist=None):
        self.name = name
        self.sequence = sequence
        self.planes = planes
        self.cells = {}
        self.order = []
        self.budget = budget
        self.mindist = mindist
        self.maxdist = maxdist
        self.coin_skip = 0.0  # later endless tiers leave coins out of the lines
        self.rng = random.Random(name)

    def free(self, x, y):
        return 0 <= x < COLS and 0 <= y < self.planes * ROWS and (x, y) not in self.cells

    def put(self, name, x, y):
        x, y = int(x), int(y)
        if not self.free(x, y):
            return False
        if name in HAZARDS and self.blocked_by_hazard(x, y, name):
            return False
        if self.budget and not self.budget.take(name, y // ROWS):
            return False
        self.cells[(x, y)] = name
        self.order.append((name, x, y))
        return True

    def blocked_by_hazard(self, x, y, name):
        """A new hazard may not overlap one already placed."""
        hx, hz = FOOTPRINTS[name]
        mine = {(i, j) for i in span(x, hx, COLS) for j in span(y, hz)}
        for (ox, oy), other in self.cells.items():
            if other in HAZARDS:
                ohx, ohz = FOOTPRINTS[other]
                if mine & {(i, j) for i in span(ox, ohx, COLS) for j in span(oy, ohz)}:
                    return True
        return False

    def coin(self, x, y, name="Coin"):
        """Pickups never sit inside a hazard's footprint."""
        x, y = int(round(x)), int(y)
        if name == "Coin" and self.coin_skip and self.rng.random() < self.coin_skip:
            return False
        for (ox, oy), other in self.cells.items():
            if other in HAZARDS and other not in PASSABLE:
                hx, hz = FOOTPRINTS[other]
                if x in span(ox, hx, COLS) and y in span(oy, hz):
                    return False
        return self.put(name, x, y)

    def coin_line(self, x0, y0, n, dx=0.0, name="Coin"):
        placed = 0
        for i in range(n):
            if self.coin(x0 + dx * i, y0 + 2 * i, name):
                placed += 1
        return placed

    def last_row(self):
        return max((y for (_, y) in self.cells), default=0)

    def json(self):
        meta = {"name": self.name, "stageobj": "StageChunk", "sequence": self.sequence, "randomplacement": False}
        if self.maxdist is not None:
            meta["mindistance"] = self.mindist
            meta["maxdistance"] = self.maxdist
        grid = sorted(self.order, key=lambda o: (o[2], o[1]))
        return meta, grid


class Budget:
    """Copies of each pooled object placed per plane; a plane may only take what the 7-plane windows leave."""

    def __init__(self, start_plane=0, counts=None, window=7, cap=None, chunk_cap=None):
        self.start = start_plane
        self.counts = counts if counts is not None else []
        self.window = window
        self.cap = cap or {}
        self.chunk_cap = chunk_cap or {}  # endless: copies per sequence, whatever the plane
        self.chunk_used = {}

    def used(self, name, plane):
        """The fullest 7-plane window that holds this plane (later planes may be filled already)."""
        worst = 0
        for first in range(max(0, plane - self.window + 1), plane + 1):
            total = sum(self.counts[p].get(name, 0) for p in range(first, first + self.window) if p < len(self.counts))
            worst = max(worst, total)
        return worst

    def take(self, name, local_plane):
        plane = self.start + local_plane
        while len(self.counts) <= plane:
            self.counts.append({})
        kinds = [name] + (PICKUPS if name == "PickupQuestionMark" else [])
        for kind in kinds:
            if kind in self.chunk_cap and self.chunk_used.get(kind, 0) + 1 > self.chunk_cap[kind]:
                return False
            limit = self.cap.get(kind, POOL.get(kind, 0))
            per_plane = self.cap.get(kind)
            if per_plane is not None:
                if self.counts[plane].get(kind, 0) + 1 > per_plane:
                    return False
            elif self.used(kind, plane) + 1 > limit:
                return False
        for kind in kinds:
            self.counts[plane][kind] = self.counts[plane].get(kind, 0) + 1
            self.chunk_used[kind] = self.chunk_used.get(kind, 0) + 1
        return True


# --------------------------------------------------------------------------
# Beats. Each takes the chunk, the first row and the line the rider is on,
# and returns the row it ends on and the line the rider leaves on.

class Style:
    def __init__(self, world, level, speed, gap, difficulty, seed):
        self.world = world
        self.level = level
        self.speed = speed
        self.gap = gap
        self.d = difficulty  # 0 easy .. 1 hardest of the game
        self.rng = random.Random(seed)

    def jump_rows(self, scale=1.0):
        return int(round(self.speed * 0.6 * scale))

    def corridor(self):
        """Width of the safe gap a line leaves: wide early, down to the minimum."""
        extra = max(0, int(round((1.0 - self.d) * 4)))
        return self.gap + extra


def clamp(x, lo=2, hi=COLS - 3):
    return max(lo, min(hi, x))


def pick_gap(s, x, width):
    """A gap of `width` columns near the rider's line, shifted a little to make them steer."""
    shift = s.rng.choice([-6, -4, 4, 6]) if s.d > 0.15 else s.rng.choice([-3, 0, 3])
    lo = clamp(x + shift - width // 2, 1, COLS - 1 - width)
    return lo, lo + width - 1


def tree_line(c, s, y, x):
    """A line of trees every 3 columns with one gap; coins lead through it."""
    width = s.corridor()
    lo, hi = pick_gap(s, x, width)
    phase = s.rng.randrange(3)
    for col in range(phase, COLS, 3):
        if col < lo - 1 or col > hi + 1:
            c.put("HazardTree", col, y)
    centre = (lo + hi) // 2
    c.coin_line(x, y - 8, 4, (centre - x) / 4.0)
    c.coin_line(centre, y, 3)
    return y + 6, centre


def grove(c, s, y, x, rows=12):
    """Scattered trees off a wandering corridor."""
    width = s.corridor() + 2
    line = x
    lines = {}
    for r in range(y, y + rows):
        if r % 3 == 0:
            line = clamp(line + s.rng.choice([-2, -1, 0, 1, 2]), width // 2 + 1, COLS - 2 - width // 2)
        lines[r] = line
    for r in range(y, y + rows, 3):
        for _ in range(2 + int(s.d * 3)):
            col = s.rng.randrange(COLS)
            if all(abs(col - lines[rr]) > width // 2 + 1 for rr in range(max(y, r - 2), min(y + rows, r + 3))):
                c.put("HazardTree", col, r)
    for r in range(y, y + rows, 2):
        c.coin(lines[r], r)
    return y + rows, lines[y + rows - 1]


def log_hops(c, s, y, x):
    """Logs across the line: hop them for points, or steer round."""
    full = s.d > 0.1 and s.rng.random() < 0.6
    if full:
        # Logs end to end close the slope: only a hop gets through.
        start = s.rng.randrange(0, 3)
        col = start + 3
        while col + 3 < COLS:
            c.put("HazardLogLong", col, y)
            col += 7
        if col - 3 < COLS:
            c.put("HazardLog", min(col - 2, COLS - 2), y)
    else:
        for col in (x - 7, x, x + 7):
            if 1 <= col <= COLS - 2:
                c.put("HazardLog", col, y)
    c.coin_line(x, y - 6, 3)
    c.coin_line(x, y + 2, 3)
    return y + 8, x


def log_slalom(c, s, y, x):
    """Single logs left and right of the line, staggered."""
    side = s.rng.choice([-1, 1])
    line = x
    for i in range(3):
        r = y + i * 5
        c.put("HazardLog", clamp(line + side * 4, 1, COLS - 2), r)
        c.put("HazardLog", clamp(line - side * 8, 1, COLS - 2), r + 1)
        c.coin(line, r)
        c.coin(line, r + 2)
        line = clamp(line - side * 2, 4, COLS - 5)
        side = -side
    return y + 16, line


def rock_field(c, s, y, x):
    """Rocks in two staggered lines; the gaps are on different sides."""
    width = s.corridor()
    line = x
    for i in range(2):
        r = y + i * 6
        lo, hi = pick_gap(s, line, width)
        for col in range(s.rng.randrange(4), COLS, 4 + s.rng.randrange(2)):
            if col + 1 < lo - 1 or col - 1 > hi + 1:
                c.put("HazardRock", col, r)
        centre = (lo + hi) // 2
        c.coin_line(line, r - 4, 2, (centre - line) / 2.0)
        c.coin(centre, r)
        line = centre
    return y + 10, line


def ice_patches(c, s, y, x):
    """Two rows of ice patches, five columns each, with the safe gap on a new side each row."""
    width = s.corridor()
    line = x
    for i in range(2):
        r = y + i * 7
        lo, hi = pick_gap(s, line, width)
        col = s.rng.randrange(3)
        while col < COLS:
            if col + 2 < lo - 1 or col - 2 > hi + 1:
                c.put("HazardIce", col, r)
            col += 6
        centre = (lo + hi) // 2
        c.coin_line(line, r - 5, 2, (centre - line) / 2.0)
        c.coin(centre, r)
        line = centre
    return y + 11, line


def breakables(c, s, y, x):
    """Snowmen and fences on the harder line, worth points; the easy line is open."""
    side = 1 if x < MID else -1
    hard = clamp(x + side * 7, 3, COLS - 4)
    c.put("BreakableFence", hard, y)
    c.put("BreakableSnowman", hard, y + 4)
    c.put("BreakableFence", hard, y + 8)
    c.put("HazardTree", clamp(hard + side * 3, 0, COLS - 1), y + 2)
    c.put("HazardRock", clamp(x - side * 6, 1, COLS - 2), y + 6)
    c.coin_line(x, y, 5)
    return y + 10, x


def wall_gap(c, s, y, x):
    """Walls with a gap, a low wall to jump on the harder side."""
    width = s.corridor()
    lo, hi = pick_gap(s, x, width)
    walls = 0
    col = 2
    while col < COLS:
        if col + 2 < lo - 1 or col - 2 > hi + 1:
            if walls < 3 and c.put("HazardWall" if walls != 1 else "HazardWallLow", col, y):
                walls += 1
                col += 5
                continue
            c.put("HazardTree", col, y)
            col += 3
            continue
        col += 1
    centre = (lo + hi) // 2
    c.coin_line(x, y - 8, 4, (centre - x) / 4.0)
    c.coin(centre, y)
    c.coin(centre, y + 2)
    return y + 6, centre


def pit_row(c, s, y, x):
    """Pits to jump or steer round."""
    width = s.corridor()
    lo, hi = pick_gap(s, x, width)
    col = 2
    pits = 0
    while col < COLS - 2 and pits < 2:
        if col + 2 < lo - 1 or col - 2 > hi + 1:
            if c.put("HazardPit", col, y):
                pits += 1
                col += 6
                continue
        col += 1
    centre = (lo + hi) // 2
    c.coin_line(x, y - 6, 3, (centre - x) / 3.0)
    c.coin(centre, y + 2)
    return y + 6, centre


def mover_lane(c, s, y, x, kind):
    """A penguin or snowball shuttling between two trees; the open side is the safe line."""
    safe_left = x >= MID
    if safe_left:
        a, b = 3, 3 + 6 + int(s.d * 4)
    else:
        b, a = COLS - 4, COLS - 4 - 6 - int(s.d * 4)
    if c.put("HazardTree", a, y) and c.put("HazardTree", b, y):
        c.put(kind, (a + b) // 2, y)
    line = clamp(x, 2, COLS - 3)
    if not safe_left and line > a - s.gap:
        line = a - s.gap
    if safe_left and line < b + s.gap:
        line = b + s.gap
    c.coin_line(x, y - 8, 5, (line - x) / 5.0)
    return y + 6, line


def ramp_air(c, s, y, x, kind="RampSmall", over=None):
    """A ramp with coins along the jump and a point star at the top of it; `over` puts a hazard line under the flight."""
    x = clamp(x, 4, COLS - 5)
    scale = {"RampSmall": 1.0, "RampMedium": 1.15, "RampLarge": 1.3}[kind]
    if not c.put(kind, x, y):
        return y + 4, x
    lip = y + (3 if kind == "RampLarge" else 2)
    flight = s.jump_rows(scale)
    n = max(5, min(8, flight // 2))
    for i in range(n):
        r = lip + 1 + i * 2
        name = "PickupPointStar" if i == n // 2 else "Coin"
        c.coin(x, r, name)
    if over:
        under = lip + flight // 2
        # The flight passes over the line; on the ground a gap stays open away from the ramp.
        if over == "HazardPit":
            c.put("HazardPit", x, under)
        else:
            c.put(over, x, under)
            c.put(over, clamp(x - 5, 2, COLS - 3), under)
    return lip + flight + 4, x


SLALOM_OFFSET = 2  # columns a slalom flag stands off the centre line


def slalom(c, s, y, x, flags):
    """Start gate, flags to pass on alternating sides, end gate; coins mark the weave."""
    c.put("SlalomGateStart", MID, y)
    r = y + 6
    swing = 4 if s.d < 0.5 else 5
    for i in range(flags):
        # Flags stand off the centre line on the side they are passed from, so
        # riding straight through misses every one: the rider must weave.
        if i % 2 == 0:
            # Pass a left flag on its low-column side.
            c.put("SlalomFlagLeft", MID - SLALOM_OFFSET, r)
            c.coin(MID - swing, r)
        else:
            c.put("SlalomFlagRight", MID + SLALOM_OFFSET, r)
            c.coin(MID + swing, r)
        c.coin(MID, r + 3) if i + 1 < flags else None
        r += 6
    c.put("SlalomGateEnd", MID, r)
    return r + 4, MID


def chute(c, s, y, x, rows=16):
    """Trees close in from both sides, the corridor wanders; a rock sits in it now and then."""
    width = s.gap + 4
    line = clamp(x, width, COLS - 1 - width)
    for i, r in enumerate(range(y, y + rows, 3)):
        line = clamp(line + s.rng.choice([-1, 0, 1]), width, COLS - 1 - width)
        left, right = line - width // 2 - 1, line + width // 2 + 1
        c.put("HazardTree", left, r)
        c.put("HazardTree", right, r)
        if i % 2:
            c.put("HazardTree", left - 3, r + 1)
            c.put("HazardTree", right + 3, r + 1)
        if i == 2:
            c.put("HazardRock", line + s.rng.choice([-2, 2]), r)
        c.coin(line, r + 1)
    return y + rows, line


def bump_stars(c, s, y, x):
    x = clamp(x, 3, COLS - 4)
    c.put("SnowBump", x, y)
    c.coin_line(x, y + 3, 5, 0, "PickupPointStar")
    return y + 14, x


def release(c, s, y, x, rows):
    """A coin line to follow, maybe a pickup or fruit on the side."""
    end = y + rows
    target = clamp(x + s.rng.choice([-6, -3, 3, 6]), 4, COLS - 5)
    n = min(8, max(5, rows // 2 - 1))
    c.coin_line(x, y, n, (target - x) / float(n))
    extra = s.rng.random()
    if extra < 0.3:
        c.put("PickupQuestionMark", clamp(target + 5, 1, COLS - 2), y + rows - 4)
    elif extra < 0.55:
        c.coin_line(clamp(target - 6, 1, COLS - 2), y + 2, 4, 0, "PickupFruitCherry")
    elif extra < 0.7:
        c.coin(clamp(target - 5, 1, COLS - 2), y + rows - 4, "CoinBig")
    return end, target


# --------------------------------------------------------------------------
# Levels

TENSION = {
    "trees": tree_line,
    "grove": grove,
    "logs": log_hops,
    "logslalom": log_slalom,
    "rocks": rock_field,
    "ice": ice_patches,
    "breakables": breakables,
    "walls": wall_gap,
    "pits": pit_row,
    "penguin": lambda c, s, y, x: mover_lane(c, s, y, x, "HazardMovingPenguin"),
    "snowball": lambda c, s, y, x: mover_lane(c, s, y, x, "HazardMovingSnowball"),
    "chute": chute,
    "bump": bump_stars,
}


def fill_chunk(c, s, x, beats):
    """Lays the beats one after the other in the chunk; the rest of it is a release."""
    y = 4
    for beat in beats:
        if isinstance(beat, tuple):
            kind, arg = beat
        else:
            kind, arg = beat, None
        if y >= c.planes * ROWS - 6:
            break
        if kind == "ramp":
            y, x = ramp_air(c, s, y, x, arg or "RampSmall")
        elif kind == "longair":
            y, x = ramp_air(c, s, y, x, "RampLarge", arg or "HazardWallLow")
        elif kind == "slalom":
            y, x = slalom(c, s, y, x, arg or 4)
        elif kind == "release":
            y, x = release(c, s, y, x, arg or 12)
        else:
            y, x = TENSION[kind](c, s, y, x)
        y += 3
    last = c.planes * ROWS
    if y < last - 4:
        y, x = release(c, s, y, x, min(14, last - 2 - y))
    if c.last_row() < last - ROWS:
        c.coin(x, last - 2)
    return x


def planes_needed(s, beats):
    rows = 4
    for beat in beats:
        kind = beat[0] if isinstance(beat, tuple) else beat
        arg = beat[1] if isinstance(beat, tuple) else None
        if kind == "slalom":
            rows += 13 + 6 * (arg or 4)
        elif kind == "release":
            rows += (arg or 12) + 3
        else:
            rows += {"trees": 9, "grove": 15, "logs": 11, "logslalom": 19, "rocks": 13, "ice": 15, "breakables": 13,
                     "walls": 9, "pits": 9, "penguin": 9, "snowball": 9, "chute": 19, "bump": 17,
                     "ramp": 10 + s.jump_rows(1.3), "longair": 10 + s.jump_rows(1.3)}[kind]
    return max(1, math.ceil((rows + 8) / ROWS))


def mirrored(chunk, name, budget):
    m = Chunk(name, chunk.sequence, chunk.planes, budget, chunk.mindist, chunk.maxdist)
    for obj, x, y in chunk.order:
        mx = COLS - 1 - x
        obj = {"SlalomFlagLeft": "SlalomFlagRight", "SlalomFlagRight": "SlalomFlagLeft"}.get(obj, obj)
        m.put(obj, mx, y)
    return m


def build_normal(prefix, s, sections, target):
    """sections: list of (beats, flags); flags may hold 'cp' (checkpoint first), 'alt' (a mirrored alternative),
    'var' (a second, differently drawn alternative)."""
    chunks = []
    counts = []
    x = MID
    seq = 0
    # Run-in: calm, a coin line to settle on.
    runin = Chunk(prefix + "_runin", seq, 2, Budget(0, counts))
    runin.coin_line(MID, 22, 6)
    runin.coin_line(MID, 34, 4, 1.0)
    chunks.append(runin)
    x = MID + 3
    plane = 2
    done = []
    for index, (beats, flags) in enumerate(sections):
        planes = planes_needed(s, beats)
        if plane + planes + 2 > target:
            break
        seq += 1
        base = [dict(p) for p in counts]
        variants = []
        names = [prefix + "_%02d" % seq]
        if "var" in flags:
            names.append(prefix + "_%02d_b" % seq)
        exit_x = x
        # A checkpoint at the start of the first section past each quarter, after the stretch before it.
        if len(done) < 3 and plane >= target * (len(done) + 1) / 4.0:
            flags = set(flags) | {"cp"}
            done.append(seq)
        shared = [dict(p) for p in base]
        for vi, name in enumerate(names):
            own = shared
            c = Chunk(name, seq, planes, Budget(plane, own))
            if "cp" in flags:
                c.put("Checkpoint_Wide" if s.world > 1 else "Checkpoint", MID, 1)
            end = fill_chunk(c, s, x, beats if vi == 0 else shuffled(s, beats))
            if vi == 0:
                exit_x = end
            variants.append((c, own))
        if "alt" in flags:
            own = [dict(p) for p in base]
            variants.append((mirrored(variants[0][0], prefix + "_%02d_m" % seq, Budget(plane, own, window=7)), own))
        counts[:] = merge([own for _, own in variants], plane + planes)
        chunks.extend(c for c, _ in variants)
        plane += planes
        x = exit_x if "alt" not in flags else MID + (exit_x - MID) // 3
    seq += 1
    finish = Chunk(prefix + "_finish", seq, 2, Budget(plane, counts))
    finish.coin_line(x, 2, 6, (MID - x) / 6.0)
    finish.coin_line(MID, 16, 4)
    finish.put("FinishGate", MID, 30)
    chunks.append(finish)
    return chunks


def shuffled(s, beats):
    """A second drawing of the same section: the beats in another order, where that keeps the ramp last."""
    inner = list(beats)
    body = [b for b in inner if not (isinstance(b, tuple) and b[0] in ("ramp", "longair")) and b not in ("ramp", "longair")]
    tail = [b for b in inner if b not in body]
    s.rng.shuffle(body)
    return body + tail


def merge(all_counts, length):
    out = []
    for p in range(length):
        plane = {}
        for counts in all_counts:
            if p < len(counts):
                for k, v in counts[p].items():
                    plane[k] = max(plane.get(k, 0), v)
        out.append(plane)
    return out


def build_endless(prefix, s, tiers, runin_planes=3):
    """tiers: list of (mindist, maxdist, [beats per sequence]); every sequence gets per-plane caps
    so that any seven planes of random picks stay inside the pools."""
    chunks = []
    runin = Chunk(prefix + "_runin", 0, runin_planes)
    runin.coin_line(MID, 10, 6)
    runin.coin_line(MID, 30, 6, -1.0)
    runin.coin_line(9, 50, 5, 1.0)
    chunks.append(runin)
    seq = 0
    for mindist, maxdist, sequences, caps, skip, d in tiers:
        s.d = d
        for beats in sequences:
            seq += 1
            planes = planes_needed(s, beats)
            c = Chunk(prefix + "_%02d" % seq, seq, planes, Budget(0, [], cap=caps, chunk_cap={k: 1 for k in ["PickupQuestionMark"] + PICKUPS}), mindist, maxdist)
            c.coin_skip = skip
            fill_chunk(c, s, MID, beats)
            chunks.append(c)
    return chunks


def write(name, chunks):
    path = os.path.join(ASSETS, "levels", name)
    lines = ["["]
    for i, chunk in enumerate(chunks):
        meta, grid = chunk.json()
        lines.append('  {"metadata": %s,' % json.dumps(meta))
        lines.append('   "grid": [')
        for j, (obj, x, y) in enumerate(grid):
            comma = "," if j + 1 < len(grid) else ""
            lines.append('     {"object": "%s", "x": %d, "y": %d}%s' % (obj, x, y, comma))
        lines.append("   ]}" + ("," if i + 1 < len(chunks) else ""))
    lines.append("]")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


# --------------------------------------------------------------------------
# Checks, on the files as written

def load(name):
    chunks = []
    for element in json.load(open(os.path.join(ASSETS, "levels", name))):
        meta = element["metadata"]
        cells = [(g["object"], int(g["x"]), int(g["y"])) for g in element["grid"]]
        rows = max([ROWS] + [y + 1 for _, _, y in cells])
        chunks.append({"name": meta.get("name", "none"), "seq": int(meta.get("sequence", -1)),
                       "rand": bool(meta.get("randomplacement", False)),
                       "min": int(meta.get("mindistance", 0)), "max": int(meta.get("maxdistance", 0)),
                       "planes": math.ceil(rows / ROWS), "cells": cells, "stage": meta.get("stageobj", "StageChunk")})
    return chunks


def line_problems(chunk, gap):
    problems = []
    hazards = [(o, x, y) for o, x, y in chunk["cells"] if o in HAZARDS]
    if not hazards:
        return problems
    rows = {}
    for o, x, y in hazards:
        rows[(o, x, y)] = set(span(y, FOOTPRINTS[o][1]))
    for r in range(chunk["planes"] * ROWS):
        near = [h for h in hazards if rows[h] & {r - 1, r, r + 1}]
        if not near:
            continue
        hard = set()
        for o, x, y in near:
            if o not in PASSABLE:
                hard |= set(span(x, FOOTPRINTS[o][0], COLS))
        for o, x, y in near:
            if "Moving" in o:
                own = set(span(x, FOOTPRINTS[o][0], COLS))
                bounds = set()
                for bo, bx, by in hazards:
                    if bo not in PASSABLE and "Moving" not in bo and rows[(bo, bx, by)] & rows[(o, x, y)]:
                        bounds |= set(span(bx, FOOTPRINTS[bo][0], COLS))
                left = max([b for b in bounds if b < min(own)], default=-1)
                right = min([b for b in bounds if b > max(own)], default=COLS)
                hard |= set(range(left + 1, right))
        if len(hard) == COLS:
            problems.append("%s row %d: every column closed" % (chunk["name"], r))
            continue
        run = best = 0
        for col in range(COLS):
            run = 0 if col in hard else run + 1
            best = max(best, run)
        if best < gap:
            problems.append("%s row %d: widest gap %d < %d" % (chunk["name"], r, best, gap))
    return problems


def plane_counts(chunk):
    planes = [dict() for _ in range(chunk["planes"])]
    for p in planes:
        p[chunk["stage"]] = 1
    for o, x, y in chunk["cells"]:
        for kind in [o] + (PICKUPS if o == "PickupQuestionMark" else []):
            planes[y // ROWS][kind] = planes[y // ROWS].get(kind, 0) + 1
    return planes


def by_sequence(chunks):
    seqs = {}
    for c in chunks:
        seqs.setdefault(c["seq"], []).append(c)
    return seqs


def sequence_counts(group):
    return merge([plane_counts(c) for c in group], group[0]["planes"])


def pool_problems_normal(chunks):
    seqs = by_sequence(chunks)
    planes = []
    for s in sorted(seqs):
        planes += sequence_counts(seqs[s])
    problems = []
    for start in range(max(1, len(planes) - 6)):
        window = planes[start:start + 7]
        for kind, pool in POOL.items():
            used = sum(p.get(kind, 0) for p in window)
            if used > pool:
                problems.append("planes %d-%d need %d %s (pool %d)" % (start, start + 6, used, kind, pool))
    return problems


def pool_problems_endless(chunks):
    seqs = by_sequence(chunks)
    counts = {s: sequence_counts(g) for s, g in seqs.items()}
    picks = [s for s in counts if s != 0]
    problems = []
    for kind, pool in POOL.items():
        def run(s, k):
            planes = [p.get(kind, 0) for p in counts[s]]
            n = len(planes)
            return max(sum(planes[(i + j) % n] for j in range(k)) for i in range(n))

        memo = {}

        def best(k, prev):
            if k <= 0:
                return 0
            if (k, prev) in memo:
                return memo[(k, prev)]
            value = 0
            for q in picks:
                if q == prev and len(picks) > 1:
                    continue
                n = len(counts[q])
                value = max(value, run(q, k) if k <= n else run(q, n) + best(k - n, q))
            memo[(k, prev)] = value
            return value

        worst = 0
        for s in counts:
            for m in range(1, min(7, len(counts[s])) + 1):
                worst = max(worst, run(s, m) + best(7 - m, s))
        if worst > pool:
            problems.append("7 planes may need %d %s (pool %d)" % (worst, kind, pool))
    return problems


def check(name, endless, world, tutorial):
    chunks = load(name)
    problems = []
    gap = 4 if world == 1 else 3
    for c in chunks:
        problems += line_problems(c, gap)
    seqs = by_sequence(chunks)
    if not endless:
        total = sum(seqs[s][0]["planes"] for s in seqs)
        lo, hi = (20, 30) if tutorial else (40, 80)
        if not lo <= total <= hi:
            problems.append("%d planes, not %d-%d" % (total, lo, hi))
        cps_min = sum(min(sum(o in CHECKPOINTS for o, _, _ in c["cells"]) for c in g) for g in seqs.values())
        cps_max = sum(max(sum(o in CHECKPOINTS for o, _, _ in c["cells"]) for c in g) for g in seqs.values())
        if cps_min < 2 or cps_max > 4:
            problems.append("checkpoints %d-%d" % (cps_min, cps_max))
        for c in seqs[max(seqs)]:
            finish = [y for o, _, y in c["cells"] if o == "FinishGate"]
            if not finish or c["rand"]:
                problems.append("%s: no finish gate dealt in order" % c["name"])
            elif any(o in HAZARDS and finish[0] - 20 <= y <= finish[0] for o, _, y in c["cells"]):
                problems.append("%s: hazard in the run-out" % c["name"])
        problems += pool_problems_normal(chunks)
    else:
        runin = seqs[0]
        if not all(3 <= c["planes"] <= 4 for c in runin) or any(o in HAZARDS for c in runin for o, _, _ in c["cells"]):
            problems.append("run-in is not 3-4 calm planes")
        tiers = {}
        for s, g in seqs.items():
            if s:
                tiers.setdefault((g[0]["min"], g[0]["max"]), []).append(s)
        order = sorted(tiers)
        if len(order) < 3 or any(len(v) < 2 for v in tiers.values()):
            problems.append("tiers %s" % tiers)
        for a, b in zip(order, order[1:]):
            if b[0] > a[1]:
                problems.append("tiers %s and %s do not overlap" % (a, b))

        def density(window, kinds):
            planes = sum(seqs[s][0]["planes"] for s in tiers[window])
            n = sum(o in kinds for s in tiers[window] for c in seqs[s][:1] for o, _, _ in c["cells"])
            return n / planes

        for a, b in zip(order, order[1:]):
            if density(b, {"Coin"}) > density(a, {"Coin"}):
                problems.append("tier %s has more coins per plane than %s" % (b, a))
            if density(b, {"HazardWall", "HazardWallLow"}) > density(a, {"HazardWall", "HazardWallLow"}):
                problems.append("tier %s adds walls" % (b,))
        problems += pool_problems_endless(chunks)
    return problems


# --------------------------------------------------------------------------
# Recipes: one new idea per level, harder through each world.

# file: (new idea and the kinds it mixes in, ramp size, planes, special sections by index, base difficulty)
NORMAL = {
    # Frostpine: single hazard kinds first, then combinations.
    "frostpine_01.json": (["trees"], "RampSmall", 42, [], 0.0),
    "frostpine_02.json": (["trees", "grove"], "RampSmall", 44, [], 0.05),
    "frostpine_03.json": (["logs", "logslalom", "logs", "trees"], "RampSmall", 46, [], 0.12),
    "frostpine_04.json": (["breakables", "rocks", "rocks", "trees"], "RampMedium", 48, [], 0.18),
    "frostpine_05.json": (["walls", "logs", "rocks", "walls"], "RampMedium", 52, [(9, ["slalom"])], 0.25),
    "frostpine_06.json": (["pits", "bump", "walls", "grove", "logslalom"], "RampMedium", 54, [], 0.32),
    # Glacier: moving hazards and slaloms, narrower gaps.
    "glacier_01.json": (["ice", "trees", "pits", "ice", "rocks"], "RampMedium", 54, [], 0.4),
    "glacier_02.json": (["snowball", "pits", "logs", "snowball"], "RampMedium", 56, [], 0.45),
    "glacier_03.json": (["trees", "snowball", "rocks"], "RampMedium", 58, [(3, [("slalom", 5)]), (10, [("slalom", 6)]), (17, [("slalom", 6)])], 0.5),
    "glacier_04.json": (["penguin", "ice", "penguin", "logs", "rocks"], "RampMedium", 60, [], 0.55),
    "glacier_05.json": (["walls", "penguin", "snowball", "logslalom"], "RampLarge", 62, [(12, [("slalom", 6)])], 0.6),
    "glacier_06.json": (["snowball", "penguin", "pits", "walls", "grove"], "RampLarge", 64, [], 0.66),
    # Aurora: tight combinations and long air.
    "aurora_01.json": (["chute", "rocks", "trees", "breakables"], "RampMedium", 64, [], 0.72),
    "aurora_02.json": (["longair", "pits", "walls", "rocks"], "RampLarge", 66, [], 0.76),
    "aurora_03.json": (["chute", "rocks", "snowball"], "RampLarge", 68, [(4, [("slalom", 6)]), (12, [("slalom", 8)]), (19, [("slalom", 8)])], 0.8),
    "aurora_04.json": (["breakables", "penguin", "rocks", "grove"], "RampLarge", 70, [(14, [("slalom", 6)])], 0.85),
    "aurora_05.json": (["chute", "longair", "snowball", "logslalom"], "RampLarge", 74, [], 0.9),
    "aurora_06.json": (["chute", "longair", "penguin", "snowball", "walls", "pits"], "RampLarge", 78, [(16, [("slalom", 8)])], 0.96),
}

ENDLESS = {
    "frostpine_endless.json": (["trees", "logs", "rocks", "grove", "breakables", "pits"], "RampMedium", 0.15),
    "glacier_endless.json": (["snowball", "penguin", "ice", "logslalom", "rocks", "trees"], "RampMedium", 0.45),
    "aurora_endless.json": (["chute", "longair", "snowball", "penguin", "rocks", "grove"], "RampLarge", 0.75),
}


def normal_sections(s, kinds, ramp, count, extra):
    sections = []
    extra = dict(extra)
    for i in range(count):
        if i in extra:
            beats = list(extra[i]) + ["release"]
        else:
            first = kinds[i % len(kinds)]
            second = kinds[(i * 3 + 1) % len(kinds)] if s.d + i / (2.0 * count) > 0.35 else "release"
            beats = [first, second]
            if i % 3 == 2:
                beats.append((ramp if s.rng.random() < 0.5 else "RampSmall") if "longair" not in kinds else ramp)
                beats[-1] = ("ramp", beats[-1])
        flags = set()
        if i % 3 == 1:
            flags.add("alt")
        elif i % 4 == 3:
            flags.add("var")
        sections.append((beats, flags))
    return sections


def world_of(name):
    for level in WORLDS[1]:
        if level["levelfile"] == name:
            return level
    raise KeyError(name)


def main():
    failed = False
    for name, (kinds, ramp, count, extra, d) in NORMAL.items():
        level = world_of(name)
        s = Style(level["worldid"], level["levelid"], level["maxspeed"], 4 if level["worldid"] == 1 else 3, d, name)
        prefix = name.split(".")[0].replace("frostpine_", "fp").replace("glacier_", "gl").replace("aurora_", "au")
        chunks = build_normal(prefix, s, normal_sections(s, kinds, ramp, 40, extra), count)
        write(name, chunks)
    for name, (kinds, ramp, d) in ENDLESS.items():
        level = world_of(name)
        gap = 4 if level["worldid"] == 1 else 3
        s = Style(level["worldid"], level["levelid"], level["maxspeed"], gap, d, name)
        prefix = name.split(".")[0].replace("frostpine", "fp").replace("glacier", "gl").replace("aurora", "au")
        caps = {k: max(1, POOL[k] // 6) for k in HAZARDS}
        caps.update({k: POOL[k] // 7 for k in ("Coin", "CoinBig", "PickupPointStar", "PickupQuestionMark")})
        caps.update({k: max(1, POOL[k] // 7) for k in PICKUPS})
        tiers = []
        windows = [(0, 700), (500, 1600), (1300, 3200)] + ([(2800, 6000)] if level["worldid"] > 1 else [])
        for t, (lo, hi) in enumerate(windows):
            sequences = []
            for i in range(3):
                a = kinds[(t * 2 + i) % len(kinds)]
                b = kinds[(t * 2 + i + 3) % len(kinds)]
                tail = ("longair" if a == "longair" or b == "longair" else ("ramp", ramp)) if i == 1 else "release"
                # Long air over pits only: later tiers get no more walls than the first.
                tail = ("longair", "HazardPit") if tail == "longair" else tail
                beats = [x for x in (a, b) if x not in ("longair", "walls")] + [tail]
                sequences.append(beats)
            tiers.append((lo, hi, sequences, caps, 0.15 * t, min(1.0, d + 0.15 * t)))
        write(name, build_endless(prefix, s, tiers))
    for level in WORLDS[1]:
        name = level["levelfile"]
        problems = check(name, level["endless"], level["worldid"], level.get("tag") == "tutorial")
        for p in problems:
            print("%s: %s" % (name, p))
        failed = failed or (problems and name not in HAND_MADE)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
