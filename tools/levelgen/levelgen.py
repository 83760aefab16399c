#!/usr/bin/env python3
"""levelgen: writes the packing levels from the level table (tools/levelgen/levels.csv).

It fills in the 50 level roots under /LevelParent of assets/scenes/GamePlay.json and the level
controller's AllLevelsData, the one level of assets/scenes/Tutorial.json, and the level table in
docs/levels.md. Box geometry (where the box stands, how it turns, where the taping stages sit) is
read from assets/prefabs/Level.json, so the seams, corner markers and gift spots follow the template.

    python3 tools/levelgen/levelgen.py            # rewrite the files
    python3 tools/levelgen/levelgen.py --check    # exit 1 if a file is not what the table gives

Run it from the repository root. Python 3 standard library only.
"""
import csv
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
TABLE = os.path.join(HERE, "levels.csv")
TEMPLATE = os.path.join(REPO, "assets", "prefabs", "Level.json")
GAMEPLAY = os.path.join(REPO, "assets", "scenes", "GamePlay.json")
TUTORIAL = os.path.join(REPO, "assets", "scenes", "Tutorial.json")
DOC = os.path.join(REPO, "docs", "levels.md")
DOC_BEGIN, DOC_END = "<!-- levelgen: table -->", "<!-- levelgen: end -->"

LEVEL_COUNT = 50
SCREEN = (720, 1280)  # the reference portrait screen the drag checks use (pixels)


class LevelError(Exception):
    pass


# ---- JSON layout: containers that fit on one line stay on one line ----------------------------

WIDTH = 118


def _inline(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def _fmt(v, indent, col):
    one = _inline(v)
    if not isinstance(v, (dict, list)) or not v or col + len(one) <= WIDTH:
        return one
    pad = " " * (indent + 2)
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + _fmt(x, indent + 2, indent + 2) for x in v) + "\n" + " " * indent + "]"
    items = []
    for k, x in v.items():
        key = json.dumps(k, ensure_ascii=False) + ": "
        items.append(pad + key + _fmt(x, indent + 2, indent + 2 + len(key)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def dumps(v):
    return _fmt(v, 0, 0) + "\n"


def r4(x):
    """Rounds for the files: 4 decimals, no -0."""
    v = round(float(x), 4)
    return 0.0 if v == 0 else (int(v) if v == int(v) else v)


def rv(v):
    return [r4(c) for c in v]


# ---- maths, as the engine does it: left-handed, +y up, +z forward, Euler applied Z, X, Y --------

def qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw)


def qaxis(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def qeuler(e):
    return qmul(qmul(qaxis((0, 1, 0), e[1]), qaxis((1, 0, 0), e[0])), qaxis((0, 0, 1), e[2]))


def qrot(q, v):
    w, x, y, z = q
    p = qmul(qmul(q, (0, v[0], v[1], v[2])), (w, -x, -y, -z))
    return (p[1], p[2], p[3])


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def scale(a, k):
    return tuple(x * k for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def norm(a):
    return math.sqrt(dot(a, a))


class Frame:
    """A placement: world point = position + rotation * local point."""

    def __init__(self, position=(0, 0, 0), rotation=(1, 0, 0, 0)):
        self.p, self.q = tuple(position), rotation

    def child(self, position, euler):
        return Frame(self.point(position), qmul(self.q, qeuler(euler)))

    def point(self, v):
        return add(self.p, qrot(self.q, v))

    def direction(self, v):
        return qrot(self.q, v)


class Camera:
    """The main camera's projection, as the engine's Camera computes it."""

    def __init__(self, position, euler, fov):
        self.p, self.q = tuple(position), qeuler(euler)
        self.fwd, self.up, self.right = qrot(self.q, (0, 0, 1)), qrot(self.q, (0, 1, 0)), qrot(self.q, (1, 0, 0))
        self.t = math.tan(math.radians(fov) / 2)
        self.aspect = SCREEN[0] / SCREEN[1]

    def to_screen(self, w):
        d = sub(w, self.p)
        z = dot(d, self.fwd)
        x, y = dot(d, self.right) / (z * self.t * self.aspect), dot(d, self.up) / (z * self.t)
        return ((x + 1) / 2 * SCREEN[0], (y + 1) / 2 * SCREEN[1], z)

    def to_world(self, sx, sy, depth):
        x, y = (sx / SCREEN[0] * 2 - 1) * self.t * self.aspect, (sy / SCREEN[1] * 2 - 1) * self.t
        ray = add(add(self.fwd, scale(self.right, x)), scale(self.up, y))
        return add(self.p, scale(ray, depth))  # the ray's forward component is 1


# ---- the template's geometry ------------------------------------------------------------------

def find_child(obj, name):
    for c in obj.get("children", []):
        if c.get("name") == name:
            return c
    raise LevelError("%s: no object named %r under %r" % (TEMPLATE, name, obj.get("name")))


def component(obj, type_name):
    for c in obj.get("components", []):
        if c.get("type") == type_name:
            return c.get("fields", {})
    raise LevelError("%s: %r has no %s" % (TEMPLATE, obj.get("name"), type_name))


class Geometry:
    """Where the box's taping stages and gift spots lie, from the template."""

    def __init__(self, template):
        root = template["root"]
        box = find_child(root, "Box")
        flaps = component(box, "FlapController")
        inner = box["children"][0]
        self.box_start = Frame(box.get("position", (0, 0, 0)), qeuler(box.get("rotation", (0, 0, 0))))
        self.box_placed = Frame(flaps["BoxPositionValues"], qeuler(flaps["BoxRotationValues"]))
        records = flaps["flap"]
        if len(records) != 8:
            raise LevelError("%s: the box has %d flap records, expected 8" % (TEMPLATE, len(records)))
        # The inner box keeps the turn of the last flap it presented: flap 4 (presented at the
        # half-way point) through the first taping and the gifts, flap 7 through the second taping.
        self.yaw_first, self.yaw_second = records[4]["BoxRotation"], records[7]["BoxRotation"]
        self.stage = {}
        for name in ("Taping", "Taping2nd"):
            s = find_child(inner, name)
            self.stage[name] = (tuple(s.get("position", (0, 0, 0))), tuple(s.get("rotation", (0, 0, 0))))
            roll = find_child(s, "Roll")
            self.roll_height = roll["position"][1]
            corner = find_child(s, "Corner0")
            self.marker_size = component(corner, "BoxCollider")["size"][0]
            self.roll_radius = component(roll, "SphereCollider")["radius"]
        if any(self.stage["Taping"][1]):
            raise LevelError("%s: the first taping stage must not be turned within the inner box" % TEMPLATE)
        for name in self.stage:
            up = self.stage_world(name).direction((0, 1, 0))
            if up[1] < 0.999:
                raise LevelError("%s: %s does not face up while it is taped" % (TEMPLATE, name))
        self.inner_at_gifts = self.box_placed.child((0, 0, 0), self.yaw_first)
        # Gifts stand on the nest that lines the box's floor after the turn: its face towards the
        # open side (-y in the inner box's frame while the box is upside down).
        nest = find_child(inner, "GiftNest")
        self.floor_y = nest["position"][1] - nest.get("scale", (1, 1, 1))[1] / 2

    def stage_world(self, name):
        """The taping stage's frame in the level while it is taped."""
        box, yaw = (self.box_start, self.yaw_first) if name == "Taping" else (self.box_placed, self.yaw_second)
        pos, rot = self.stage[name]
        return box.child((0, 0, 0), yaw).child(pos, rot)


# ---- seams -------------------------------------------------------------------------------------

# Seam shapes on a closed face of the box, as points (x, z) in the face's frame: x along the
# flaps' meeting line (the face is 1.2 by 0.8), z across it. Every shape is 1.2 units long, so a
# steady hold of 1.2 s of advance (corner pauses not counted) runs it end to end.
SEAMS = {
    "straight": [(0.6, 0), (-0.6, 0)],
    "ell": [(0.6, 0), (-0.2, 0), (-0.2, -0.4)],
    "jay": [(0.2, 0.4), (0.2, 0), (-0.6, 0)],
    "zed": [(0.3, -0.3), (0.3, 0), (-0.3, 0), (-0.3, 0.3)],
    "cup": [(0.3, -0.3), (0.3, 0), (-0.3, 0), (-0.3, -0.3)],
    "hat": [(0.45, 0), (0.15, 0), (0.15, 0.3), (-0.15, 0.3), (-0.15, 0)],
    "dip": [(0.45, 0), (0.15, 0), (0.15, -0.3), (-0.15, -0.3), (-0.15, 0)],
}
SEAM_LENGTH = 1.2
MARKER_SINK = 0.01  # how far before the corner point the roll's sphere first touches the marker


def seam_length(points):
    return sum(norm((b[0] - a[0], 0, b[1] - a[1])) for a, b in zip(points, points[1:]))


def yaw_of(d):
    """The roll's local yaw (degrees) that makes it advance along d: it runs along its own -z."""
    return r4(math.degrees(math.atan2(-d[0], -d[2])))


def seam_overrides(geo, stage, shape, prefix):
    """Overrides placing a taping stage's roll and corner markers along a seam shape."""
    if shape not in SEAMS:
        raise LevelError("unknown seam shape %r (known: %s)" % (shape, ", ".join(SEAMS)))
    pts = SEAMS[shape]
    # The second taping runs mirrored, so that on screen it goes left to right.
    if stage == "Taping2nd":
        pts = [(-x, z) for x, z in pts]
    h = geo.roll_height
    p3 = [(x, h, z) for x, z in pts]
    dirs = [scale(sub(b, a), 1 / norm(sub(b, a))) for a, b in zip(p3, p3[1:])]
    ov = {prefix + stage + "/Roll": {"position": rv(p3[0]), "rotation": [0, yaw_of(dirs[0]), 0]}}
    # A marker sits past its corner by its half size plus the roll's radius less MARKER_SINK, so
    # the roll touches it MARKER_SINK before the corner and, once turned, leaves it within about
    # one marker's width of the new segment.
    reach = geo.marker_size / 2 + geo.roll_radius - MARKER_SINK
    corners = len(pts) - 2
    for i in range(3):
        key = prefix + stage + "/Corner%d" % i
        if i < corners:
            at = add(p3[i + 1], scale(dirs[i], reach))
            ov[key] = {"active": True, "position": rv(at),
                       "components": {"GetTransition": {"fields": {"Transition": [0, yaw_of(dirs[i + 1]), 0]}}}}
    return ov, pts


def decal_overrides(geo, pts, prefix):
    """The first seam's tape, shown on the box once the first taping has passed."""
    ov = {}
    base = geo.stage["Taping"][0]  # the stage is not turned within the inner box (checked on reading)
    for i in range(4):
        key = prefix + "Box/Inner/Flapping/TapeOnBackSide/Seg%d" % i
        if i + 1 < len(pts):
            (ax, az), (bx, bz) = pts[i], pts[i + 1]
            d = (bx - ax, 0, bz - az)
            mid = (base[0] + (ax + bx) / 2, base[1] + geo.roll_height + 0.002, base[2] + (az + bz) / 2)
            ov[key] = {"active": True, "position": rv(mid), "rotation": [0, yaw_of(scale(d, -1)), 0],
                       "scale": [0.1, 0.01, r4(norm(d) + 0.1)]}
        elif i == 0:
            raise LevelError("a seam needs at least one segment")
        else:
            ov[key] = {"active": False}
    return ov


# ---- gifts -------------------------------------------------------------------------------------

# Where the gifts wait (x, z on the table, in placing order) and where they go in the box (x, z
# across the box's floor in the inner box's frame), by the number of gifts.
GIFT_START = {
    1: [(0, -0.62)],
    2: [(-0.45, -0.62), (0.45, -0.62)],
    3: [(-0.7, -0.55), (0, -0.62), (0.7, -0.55)],
    4: [(-0.75, -0.45), (0.75, -0.45), (-0.3, -0.9), (0.3, -0.9)],
    5: [(-0.8, -0.35), (0.8, -0.35), (0, -0.62), (-0.5, -1.05), (0.5, -1.05)],
    6: [(-0.85, -0.3), (0.85, -0.3), (-0.35, -0.62), (0.35, -0.62), (-0.6, -1.1), (0.6, -1.1)],
}
# The box turns a quarter about its upright while its second flaps close, and the gifts stay where
# they landed: every spot lies in the square the box's inside covers in both turns (0.76 across),
# with room for a placed gift turned by its waiting yaw. Past four, gifts stack on a second layer
# (the third value: 0 on the floor, 1 on top of the first layer), each resting on two below it.
SPOT_GRID = {
    1: [(0, 0, 0)],
    2: [(-0.19, 0, 0), (0.19, 0, 0)],
    3: [(-0.19, -0.19, 0), (0.19, -0.19, 0), (0, 0.19, 0)],
    4: [(-0.19, -0.19, 0), (0.19, -0.19, 0), (-0.19, 0.19, 0), (0.19, 0.19, 0)],
    5: [(-0.19, -0.19, 0), (0.19, -0.19, 0), (-0.19, 0.19, 0), (0.19, 0.19, 0), (0, 0, 1)],
    6: [(-0.19, -0.19, 0), (0.19, -0.19, 0), (-0.19, 0.19, 0), (0.19, 0.19, 0), (0, -0.19, 1), (0, 0.19, 1)],
}
GIFT_SIZE = 0.5          # a waiting gift's edge (its template's scale), world units
GIFT_PULSE = 1.12        # the current gift's pulse, as a factor of its size
PLACED_HALF = 0.1275     # a placed gift is 0.25 across, its ribbons 2% more
GIFT_Y = GIFT_SIZE / 2   # gifts stand on the table (level y = 0)
WAIT_MATERIALS = ["materials/paint_teal.json", "materials/cardboard_light.json", "materials/wood_table.json",
                  "materials/cardboard_dark.json"]
SPOT_MARGIN = 0.1        # slack around the release point inside a spot's trigger
DRAG_FRAMES = 36         # a drag of 0.6 s at 60 frames per second
DRAG_ENTER_BY = 0.85     # a straight drag to the spot must enter its trigger by this share of the way


def boxes_overlap(a, b):
    return all(a[0][k] < b[1][k] and b[0][k] < a[1][k] for k in range(3))


def gift_yaw(level_number, i):
    """A small turn of each waiting gift, so rows do not look stamped out (degrees)."""
    return (level_number * 37 + i * 53) % 25 - 12


def gift_layout(geo, cam, count, level_number):
    """Start points, spot points and spot triggers (world AABBs) for `count` gifts."""
    if count not in GIFT_START:
        raise LevelError("level %d: a level has 1 to 6 gifts, not %r" % (level_number, count))
    starts = [(x, GIFT_Y, z) for x, z in GIFT_START[count]]
    # The box is upside down while it is filled: its floor is the first flaps' inner face, and up
    # out of the box is -y in the inner box's frame.
    spots = [geo.inner_at_gifts.point((x, geo.floor_y - PLACED_HALF * (2 * layer + 1), z))
             for x, z, layer in SPOT_GRID[count]]
    # Fill the floor first, each layer from the far end, so a drag never aims past a gift already in.
    spots.sort(key=lambda s: (round(s[1], 6), -s[2], s[0]))
    waiting = []
    for i, s in enumerate(starts):
        turn = math.radians(gift_yaw(level_number, i))
        half = GIFT_SIZE * GIFT_PULSE / 2 * (abs(math.cos(turn)) + abs(math.sin(turn))) + 0.01
        waiting.append((sub(s, (half, GIFT_SIZE * GIFT_PULSE / 2, half)), add(s, (half, GIFT_SIZE * GIFT_PULSE / 2, half))))
    triggers = []
    for i, (g, s) in enumerate(zip(starts, spots)):
        # A gift follows the finger on the plane facing the camera at the depth it was picked; let
        # go over its spot on screen, it is at `release`, above and in front of the spot.
        gs, ss = cam.to_screen(g), cam.to_screen(s)
        release = cam.to_world(ss[0], ss[1], gs[2])
        lo = tuple(min(a, b) - SPOT_MARGIN for a, b in zip(s, release))
        hi = tuple(max(a, b) + SPOT_MARGIN for a, b in zip(s, release))
        lo = (lo[0], s[1] - PLACED_HALF, lo[2])
        trig = (lo, hi)
        # Spot i accepts from the moment gift i - 1 is placed (spot 0 from the start): no gift still
        # waiting may lie in its trigger, or it would be placed without being touched.
        for j in range(i, count):
            if boxes_overlap(trig, waiting[j]):
                raise LevelError("level %d: the trigger of spot %d reaches gift %d where it waits" % (level_number, i + 1, j + 1))
        entered = None
        for f in range(1, DRAG_FRAMES + 1):
            t = f / DRAG_FRAMES
            p = cam.to_world(gs[0] + (ss[0] - gs[0]) * t, gs[1] + (ss[1] - gs[1]) * t, gs[2])
            cube = (sub(p, (GIFT_SIZE / 2,) * 3), add(p, (GIFT_SIZE / 2,) * 3))
            if boxes_overlap(cube, trig):
                entered = t
                break
        if entered is None or entered > DRAG_ENTER_BY:
            raise LevelError("level %d: a drag of gift %d to its spot enters its trigger too late (%s)" % (level_number, i + 1, entered))
        triggers.append(trig)
    return starts, spots, triggers


def gift_set(geo, cam, count, level_number):
    starts, spots, triggers = gift_layout(geo, cam, count, level_number)
    drags, drops = [], []
    for i, (g, s, trig) in enumerate(zip(starts, spots, triggers)):
        current = i == 0
        template = "prefabs/level/GiftBox.json" if (i + level_number) % 3 else "prefabs/level/GiftBall.json"
        mat = "materials/paint_red.json" if current else WAIT_MATERIALS[(i + level_number) % len(WAIT_MATERIALS)]
        root = {"tag": "DragDrop" if current else "Untagged",
                "components": {"MeshRenderer": {"fields": {"materials": [mat]}}}}
        if current:
            root["components"]["Animator"] = {"enabled": True}
        drags.append({"template": template, "name": "Gift%d" % (i + 1), "position": rv(g),
                      "rotation": [0, r4(gift_yaw(level_number, i)), 0], "overrides": {"": root}})
        centre = scale(add(trig[0], trig[1]), 0.5)
        spot = {"": {"components": {"BoxCollider": {"fields": {"center": rv(sub(centre, s)), "size": rv(sub(trig[1], trig[0]))}}}}}
        if current:
            spot[""]["tag"] = "Drop"
        drops.append({"template": "prefabs/level/GiftSpot.json", "name": "Spot%d" % (i + 1), "position": rv(s), "overrides": spot})
    return {"template": "prefabs/level/GiftSet.json",
            "children": [{"name": "Drags", "children": drags}, {"name": "Drops", "children": drops}]}


# ---- puzzles -----------------------------------------------------------------------------------

PIECE_LAYOUT = {  # piece positions in the board's own units (its template scales the board up)
    2: [(-0.0275, 0), (0.0275, 0)],
    3: [(-0.055, 0), (0, 0), (0.055, 0)],
    4: [(-0.0275, 0.0275), (0.0275, 0.0275), (-0.0275, -0.0275), (0.0275, -0.0275)],
}


def puzzle_task(taps):
    if len(taps) not in PIECE_LAYOUT or any(t < 1 or t > 3 for t in taps):
        raise LevelError("a puzzle has 2 to 4 pieces of 1 to 3 turns each, not %r" % (taps,))
    pieces = []
    for i, (t, (x, y)) in enumerate(zip(taps, PIECE_LAYOUT[len(taps)])):
        # Each turn adds 90 degrees; the label is upright after exactly `t` turns.
        pieces.append({"template": "prefabs/level/PuzzlePiece.json", "name": "Piece%d" % (i + 1),
                       "position": [r4(x), r4(y), 0], "rotation": [0, 0, r4((-90 * t) % 360)],
                       "overrides": {"": {"components": {"AngleJustification": {"fields": {"TargetTaps": t}}}}}})
    return {"name": "Puzzle", "children": [{"template": "prefabs/level/PuzzleBoard.json", "children": pieces},
                                           {"template": "prefabs/level/PuzzleHint.json"}]}


# ---- the table ---------------------------------------------------------------------------------

class Level:
    def __init__(self, row, line):
        try:
            self.number = int(row["level"])
            self.gifts = int(row["gifts"])
            self.seams = (row["seam1"].strip(), row["seam2"].strip())
            self.taps = [int(t) for t in row["puzzle"].split()]
            self.countdown = float(row["countdown"])
        except (KeyError, ValueError) as e:
            raise LevelError("%s:%d: %s" % (TABLE, line, e))
        for s in self.seams:
            if s not in SEAMS:
                raise LevelError("%s:%d: unknown seam shape %r" % (TABLE, line, s))

    def corners(self, i):
        return len(SEAMS[self.seams[i]]) - 2


# A careful player's pace (seconds), the measure the countdowns are checked against.
FLAP_TIME = 1.5          # a press, the flap's swing (0.5 s), the wait and the next presentation
TAPE_TIME = SEAM_LENGTH  # the hold itself
CORNER_TIME = 1.0        # each corner's turn pauses the roll
LIFT_TIME = 1.0          # the roll lifts off before the verdict
REACT_TIME = 1.0         # finding the tape button
TURN_TIME = 2.0          # the box turns over, then moves into place
GIFT_TIME = 3.0          # picking a gift, dragging it in, the 1 s freeze after it lands
HANDOVER_TIME = 2.0      # the flap stage comes back 2 s after the last gift
TAP_TIME = 1.5           # one turn of a puzzle piece (1 s) and the next tap
TASK_TIME = 1.0          # the puzzle hands over to the packing
MARGIN = 1.3             # a countdown is at least this many careful paces


def careful_time(lv):
    t = 8 * FLAP_TIME + TURN_TIME + lv.gifts * GIFT_TIME + HANDOVER_TIME
    for i in range(2):
        t += TAPE_TIME + lv.corners(i) * CORNER_TIME + LIFT_TIME + REACT_TIME
    if lv.taps:
        t += sum(lv.taps) * TAP_TIME + TASK_TIME
    return t


def read_table():
    with open(TABLE, newline="") as f:
        rows = list(csv.DictReader(f))
    levels = [Level(r, i + 2) for i, r in enumerate(rows)]
    if [lv.number for lv in levels] != list(range(1, LEVEL_COUNT + 1)):
        raise LevelError("%s: expected levels 1 to %d in order" % (TABLE, LEVEL_COUNT))
    for lv in levels:
        if lv.countdown and lv.countdown < MARGIN * careful_time(lv):
            raise LevelError("%s: level %d: a countdown of %g s is under %.1f x the careful pace of %.1f s"
                             % (TABLE, lv.number, lv.countdown, MARGIN, careful_time(lv)))
    return levels


# ---- building the scenes -----------------------------------------------------------------------

def packing_instance(geo, cam, lv, name, active):
    """The Level template instance with its seams, decal and gifts."""
    ov = {}
    s1, pts1 = seam_overrides(geo, "Taping", lv.seams[0], "Box/Inner/")
    s2, _ = seam_overrides(geo, "Taping2nd", lv.seams[1], "Box/Inner/")
    ov.update(s1)
    ov.update(s2)
    ov.update(decal_overrides(geo, pts1, ""))
    inst = {"template": "prefabs/Level.json", "name": name}
    if not active:
        inst["active"] = False
    inst["overrides"] = ov
    inst["children"] = [gift_set(geo, cam, lv.gifts, lv.number)]
    return inst


def level_root(geo, cam, lv):
    name = "Level%d" % lv.number
    if not lv.taps:
        root = packing_instance(geo, cam, lv, name, True)
        root["active"] = False
        return root
    return {"template": "prefabs/level/PuzzleLevel.json", "name": name, "active": False,
            "children": [puzzle_task(lv.taps), packing_instance(geo, cam, lv, "Packing", False)]}


def camera_of(scene, path):
    for obj in scene["objects"]:
        if obj.get("tag") == "MainCamera":
            for c in obj.get("components", []):
                if c["type"] == "Camera":
                    return Camera(obj.get("position", (0, 0, 0)), obj.get("rotation", (0, 0, 0)),
                                  c.get("fields", {}).get("fieldOfView", 60))
    raise LevelError("%s: no camera tagged MainCamera" % path)


def root_named(scene, name, path):
    for obj in scene["objects"]:
        if obj.get("name") == name:
            return obj
    raise LevelError("%s: no root object named %r" % (path, name))


def build_gameplay(geo, levels, scene):
    cam = camera_of(scene, GAMEPLAY)
    root_named(scene, "LevelParent", GAMEPLAY)["children"] = [level_root(geo, cam, lv) for lv in levels]
    fields = component(root_named(scene, "Game", GAMEPLAY), "gameManager")
    fields["AllLevelsData"] = [{"IfLevelConsistTime": lv.countdown > 0, "LevelsTime": r4(lv.countdown)} for lv in levels]
    return scene


TUTORIAL_LEVEL = {"level": "0", "gifts": "2", "seam1": "straight", "seam2": "straight", "puzzle": "", "countdown": "0"}


def build_tutorial(geo, scene):
    cam = camera_of(scene, TUTORIAL)
    objects = scene["objects"]
    for i, obj in enumerate(objects):
        if obj.get("name") == "Level":
            objects[i] = packing_instance(geo, cam, Level(TUTORIAL_LEVEL, 0), "Level", True)
            return scene
    raise LevelError("%s: no root object named 'Level'" % TUTORIAL)


def doc_table(levels):
    lines = ["| level | gifts | first seam (corners) | second seam (corners) | puzzle turns | countdown (s) | careful pace (s) |",
             "|---:|---:|---|---|---|---:|---:|"]
    for lv in levels:
        seams = ["%s (%d)" % (s, lv.corners(i)) for i, s in enumerate(lv.seams)]
        lines.append("| %d | %d | %s | %s | %s | %s | %.1f |" % (
            lv.number, lv.gifts, seams[0], seams[1], " ".join(map(str, lv.taps)) or "-",
            ("%g" % lv.countdown) if lv.countdown else "-", careful_time(lv)))
    return "\n".join(lines)


def build_doc(levels, text):
    a, b = text.find(DOC_BEGIN), text.find(DOC_END)
    if a < 0 or b < a:
        raise LevelError("%s: markers %s and %s not found" % (DOC, DOC_BEGIN, DOC_END))
    return text[:a + len(DOC_BEGIN)] + "\n" + doc_table(levels) + "\n" + text[b:]


def load_json(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise LevelError("%s: %s" % (path, e))


def main(argv):
    check = "--check" in argv[1:]
    unknown = [a for a in argv[1:] if a != "--check"]
    if unknown:
        print("usage: levelgen.py [--check]", file=sys.stderr)
        return 2
    try:
        for name, pts in SEAMS.items():
            if abs(seam_length(pts) - SEAM_LENGTH) > 1e-6:
                raise LevelError("seam %r is %.3f long, not %.1f" % (name, seam_length(pts), SEAM_LENGTH))
        try:
            geo = Geometry(load_json(TEMPLATE))
        except (KeyError, IndexError, TypeError, ValueError) as e:
            raise LevelError("%s: not laid out as expected (%s: %s)" % (TEMPLATE, type(e).__name__, e))
        levels = read_table()
        try:
            outputs = {
                GAMEPLAY: dumps(build_gameplay(geo, levels, load_json(GAMEPLAY))),
                TUTORIAL: dumps(build_tutorial(geo, load_json(TUTORIAL))),
            }
        except (KeyError, IndexError, TypeError, AttributeError) as e:
            raise LevelError("a scene is not laid out as expected (%s: %s)" % (type(e).__name__, e))
        with open(DOC) as f:
            outputs[DOC] = build_doc(levels, f.read())
    except (LevelError, OSError) as e:
        print("levelgen: %s" % e, file=sys.stderr)
        return 1
    stale = []
    for path, text in outputs.items():
        with open(path) as f:
            old = f.read()
        if old != text:
            stale.append(os.path.relpath(path, REPO))
            if not check:
                with open(path, "w") as f:
                    f.write(text)
    if check and stale:
        print("levelgen: out of date: %s (run python3 tools/levelgen/levelgen.py)" % ", ".join(stale), file=sys.stderr)
        return 1
    if not check:
        print("levelgen: %s" % ("wrote " + ", ".join(stale) if stale else "everything up to date"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
