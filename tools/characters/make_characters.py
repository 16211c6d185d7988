#!/usr/bin/env python3
"""Writes the playable characters' templates under assets/resources/_characters/
and the character showroom scene assets/scenes/Characters.json.

Every rider shares one rig (the joints below) and one animator: the same states,
parameters and transitions. A character is a look: its stance (seated on a sled
or standing on skis or a board), its colours and the meshes hung on the joints.
Clips are written as changes from each rig's rest pose, so one clip fits a seated
and a standing rider alike; the generator turns them into absolute keys.

Templates cannot inherit from one another (a nested template only moves its
root), which is why the shared part is generated rather than referenced.

Run from the repository root:  python3 tools/characters/make_characters.py
The output is the same byte for byte on every run. With --check nothing is
written: it exits 1 and names the files that differ from what it would write
(the test suite runs it so, so a hand edit of a generated file is caught).
"""

import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# --------------------------------------------------------------------------
# Numbers and JSON text


def num(x):
    """Three decimals at most, integers without a point, no negative zero."""
    r = round(float(x), 3)
    if r == 0:
        return 0
    if r == int(r):
        return int(r)
    return r


def clean(value):
    if isinstance(value, float) or isinstance(value, int) and not isinstance(value, bool):
        return num(value)
    if isinstance(value, dict):
        return {k: clean(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [clean(v) for v in value]
    return value


def dump(value, indent=0, width=118):
    """JSON with short objects and arrays on one line and long ones spread out."""
    flat = json.dumps(value, separators=(", ", ": "), ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = ['%s%s: %s' % (pad, json.dumps(k), dump(v, indent + 2, width).lstrip()) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(relative, value, check=False):
    """Writes the file, or with check only tells whether the file on disk differs."""
    path = os.path.join(ASSETS, relative)
    text = dump(clean(value)) + "\n"
    if check:
        try:
            with open(path, encoding="utf-8") as f:
                return f.read() == text
        except OSError:
            return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return True


# --------------------------------------------------------------------------
# Meshes


def part(name, mesh, pos=(0, 0, 0), scale=(1, 1, 1), color=(1, 1, 1), rot=None, seg=None, rings=None, children=None):
    renderer = {"type": "MeshRenderer", "mesh": mesh}
    if seg is not None:
        renderer["segments"] = seg
    if rings is not None:
        renderer["rings"] = rings
    renderer["color"] = list(color)
    node = {"name": name, "position": list(pos)}
    if rot is not None:
        node["rotation"] = list(rot)
    node["scale"] = list(scale)
    node["components"] = [renderer]
    if children:
        node["children"] = children
    return node


def ball(name, pos, size, color, seg=10, rings=6, rot=None, children=None):
    return part(name, "sphere", pos, size, color, rot, seg, rings, children)


def box(name, pos, size, color, rot=None, children=None):
    return part(name, "box", pos, size, color, rot, children=children)


def tube(name, pos, size, color, seg=8, rot=None, children=None):
    return part(name, "cylinder", pos, size, color, rot, seg, children=children)


def cone(name, pos, size, color, seg=8, rot=None):
    return part(name, "cone", pos, size, color, rot, seg)


def limb(name, pos, size, color, seg=7, rings=4, rot=None):
    return part(name, "capsule", pos, size, color, rot, seg, rings)


def joint(name, pos, rot=(0, 0, 0), children=None):
    node = {"name": name, "position": list(pos)}
    if any(rot):
        node["rotation"] = list(rot)
    node["children"] = children or []
    return node


SHADOW = (0.16, 0.22, 0.36, 0.32)

# --------------------------------------------------------------------------
# The rig: the joints every rider has, and where they rest.
#
#   <root, the Animator>
#     Rig                    whole-model moves (crashes, floating up, carving lean)
#       Ride                 the sled, skis or board
#       Body                 the pelvis: torso, head, arms and legs hang below it
#         Head, Tail         head (and what sits on it), scarf tail or ponytail
#         ArmL, ArmR         shoulders (+x is the rider's right)
#         LegL, LegR         hips, each with KneeL / KneeR
#     Shadow                 blob shadow, hidden while airborne
#
# Seated riders sit on the back of a sled with their legs along it; standing
# riders stand on skis or a board with bent knees. The model faces +z with its
# feet (or the sled's bottom) at the origin.

THIGH = 0.34
SHIN = 0.3
BOOT = 0.08  # height of a boot below the ankle

STANCES = {
    "sit": {
        "body": (0, 0.3, -0.22), "body_rot": (0, 0, 0),
        "hip": 0.02, "leg": (-88, 0, 0), "knee": (14, 0, 0),
        "arm": (-38, 0, -14),
    },
    "stand": {
        "body": (0, 0, 0.02), "body_rot": (8, 0, 0),
        "hip": 0.12, "leg": (-26, 0, 0), "knee": (46, 0, 0),
        "arm": (-26, 0, -16),
    },
}


def standing_hip_height(leg, knee):
    """Height of the hip above the ground for a standing leg (rest angles in degrees)."""
    a1 = math.radians(-leg[0])
    a2 = math.radians(-leg[0] - knee[0])
    return THIGH * math.cos(a1) + SHIN * math.cos(a2) + BOOT


def leg_ik(foot_forward, hip_height, thigh=THIGH, shin=SHIN):
    """Thigh and knee x-rotations (degrees) that put the ankle foot_forward ahead of the hip
    and hip_height - BOOT below it; negative thigh angles swing the leg forward."""
    dz = foot_forward
    dy = hip_height - BOOT
    d = min(math.hypot(dz, dy), thigh + shin - 1e-4)
    # Interior knee angle from the law of cosines; the knee bends forward.
    cos_knee = (thigh * thigh + shin * shin - d * d) / (2 * thigh * shin)
    knee = math.pi - math.acos(max(-1.0, min(1.0, cos_knee)))
    base = math.atan2(dz, dy)
    cos_a = (thigh * thigh + d * d - shin * shin) / (2 * thigh * d)
    a = math.acos(max(-1.0, min(1.0, cos_a)))
    thigh_angle = base + a
    return -math.degrees(thigh_angle), math.degrees(knee)


# --------------------------------------------------------------------------
# The looks


def eyes(z, y=0.04, spread=0.09, size=0.07, color=(0.08, 0.08, 0.1)):
    return [ball("EyeL", (-spread, y, z), (size, size * 1.2, size * 0.5), color, 6, 4),
            ball("EyeR", (spread, y, z), (size, size * 1.2, size * 0.5), color, 6, 4)]


def sled(color, runner, front=0.78, length=1.5, width=0.74):
    """A wooden-style sled: deck, two runners and a curled-up front."""
    return [
        box("Deck", (0, 0.2, 0), (width, 0.07, length), color),
        box("RunnerL", (-width * 0.42, 0.085, 0), (0.06, 0.17, length + 0.1), runner),
        box("RunnerR", (width * 0.42, 0.085, 0), (0.06, 0.17, length + 0.1), runner),
        box("Curl", (0, 0.32, front), (width * 0.92, 0.06, 0.34), runner, rot=(-55, 0, 0)),
    ]


def skis(color, tip):
    out = []
    for side, x in (("L", -0.14), ("R", 0.14)):
        out.append(box("Ski" + side, (x, 0.025, 0.05), (0.12, 0.05, 1.5), color))
        out.append(box("Tip" + side, (x, 0.07, 0.84), (0.12, 0.05, 0.18), tip, rot=(-40, 0, 0)))
    return out


def arm(side, sleeve, mitten, length=0.44, thick=0.17, extra=None):
    kids = [limb("Sleeve" + side, (0, -length / 2, 0), (thick, length + 0.06, thick), sleeve),
            ball("Mitten" + side, (0, -length - 0.02, 0), (0.17, 0.17, 0.17), mitten, 7, 4)]
    return kids + (extra or [])


def leg(side, trouser, boot, thick=0.19):
    thigh = [limb("Thigh" + side, (0, -THIGH / 2, 0), (thick, THIGH + 0.08, thick), trouser)]
    shin = [limb("Shin" + side, (0, -SHIN / 2, 0), (thick * 0.9, SHIN + 0.06, thick * 0.9), trouser),
            box("Boot" + side, (0, -SHIN - 0.01, 0.05), (0.17, BOOT * 1.5, 0.26), boot)]
    return thigh, shin


def level_boots(look, rest):
    """A standing rider's boots lie flat on the skis: each turns back by the lean of its leg."""
    if look["stance"] != "stand":
        return
    lean = rest["Rig/Body"][1][0]
    for side in "LR":
        total = lean + rest["Rig/Body/Leg" + side][1][0] + rest["Rig/Body/Leg%s/Knee%s" % (side, side)][1][0]
        for node in look["legs"][1 if side == "L" else 3]:
            if node["name"] == "Boot" + side:
                node["rotation"] = [-total, 0, 0]


def poles(grip):
    """A ski pole held in a mitten, pointing down and back."""
    return [tube("Pole", (0, -0.5, -0.08), (0.03, 0.9, 0.03), grip, 5, rot=(-10, 0, 0))]


def look_rarov():
    blue, red, white, yellow, skin = (0.16, 0.42, 0.88), (0.86, 0.16, 0.14), (0.97, 0.97, 0.98), (1.0, 0.82, 0.16), (0.98, 0.8, 0.66)
    trousers, boots = (0.18, 0.2, 0.3), (0.36, 0.22, 0.12)
    return {
        "stance": "sit",
        "ride": sled((0.72, 0.46, 0.24), (0.55, 0.1, 0.1)),
        "torso": [ball("Torso", (0, 0.3, 0), (0.58, 0.66, 0.46), blue, 10, 6),
                  box("Zip", (0, 0.3, 0.22), (0.05, 0.5, 0.04), white)],
        "head": [ball("Face", (0, 0.2, 0), (0.5, 0.48, 0.48), skin, 10, 7),
                 ball("Beanie", (0, 0.33, -0.01), (0.52, 0.34, 0.52), red, 10, 5),
                 tube("BeanieBand", (0, 0.26, 0), (0.54, 0.08, 0.54), white, 10),
                 ball("PomPom", (0, 0.55, -0.02), (0.22, 0.22, 0.22), white, 8, 5)] + eyes(0.23, 0.2),
        "scarf": [tube("Scarf", (0, 0.64, 0), (0.44, 0.1, 0.4), yellow, 10)],
        "tail": [box("ScarfTail", (0, -0.16, 0), (0.12, 0.34, 0.04), yellow, rot=(10, 0, 0))],
        "arms": (arm("L", blue, red), arm("R", blue, red)),
        "legs": leg("L", trousers, boots) + leg("R", trousers, boots),
    }


def look_virira():
    purple, orange, pink, teal, skin = (0.58, 0.24, 0.78), (0.95, 0.5, 0.12), (1.0, 0.5, 0.72), (0.1, 0.72, 0.7), (0.96, 0.76, 0.6)
    trousers, boots = (0.24, 0.14, 0.36), (0.95, 0.95, 0.97)
    return {
        "stance": "stand",
        "ride": skis(teal, (0.06, 0.45, 0.45)),
        "torso": [ball("Torso", (0, 0.32, 0), (0.5, 0.66, 0.4), purple, 10, 6),
                  box("Belt", (0, 0.08, 0), (0.46, 0.08, 0.36), teal)],
        "head": [ball("Face", (0, 0.2, 0), (0.46, 0.48, 0.46), skin, 10, 7),
                 ball("Hair", (0, 0.26, -0.04), (0.5, 0.44, 0.46), orange, 10, 5),
                 tube("Headband", (0, 0.3, 0), (0.5, 0.05, 0.5), pink, 10),
                 ball("EarmuffL", (-0.24, 0.2, 0), (0.12, 0.18, 0.18), pink, 8, 5),
                 ball("EarmuffR", (0.24, 0.2, 0), (0.12, 0.18, 0.18), pink, 8, 5)] + eyes(0.22, 0.2),
        "scarf": [tube("Scarf", (0, 0.66, 0), (0.4, 0.1, 0.36), teal, 10)],
        # Her ponytail streams out behind: the feature that reads from the game camera.
        "tail": [ball("Ponytail", (0, -0.06, -0.12), (0.2, 0.22, 0.34), orange, 8, 5, rot=(30, 0, 0)),
                 ball("PonytailEnd", (0, -0.2, -0.3), (0.16, 0.2, 0.28), orange, 8, 5, rot=(50, 0, 0)),
                 ball("Bobble", (0, 0.04, -0.02), (0.1, 0.1, 0.1), pink, 6, 4)],
        "tail_pos": (0, 0.92, -0.16),
        "arms": (arm("L", purple, pink, extra=poles((0.3, 0.3, 0.34))),
                 arm("R", purple, pink, extra=poles((0.3, 0.3, 0.34)))),
        "legs": leg("L", trousers, boots) + leg("R", trousers, boots),
    }


def flip_like(jacket, helmet, accent, crest, sled_color, runner, scarf, extra_head, extra_torso):
    skin = (0.97, 0.78, 0.62)
    trousers, boots = (0.16, 0.16, 0.2), (0.2, 0.2, 0.24)
    return {
        "stance": "sit",
        "ride": sled(sled_color, runner, front=0.8, length=1.6, width=0.7),
        "torso": [ball("Torso", (0, 0.3, 0), (0.56, 0.64, 0.44), jacket, 10, 6)] + extra_torso,
        "head": [ball("Face", (0, 0.2, 0), (0.48, 0.48, 0.48), skin, 10, 7)] + eyes(0.23, 0.18) + extra_head(helmet, accent, crest),
        "scarf": [tube("Scarf", (0, 0.64, 0), (0.42, 0.1, 0.38), scarf, 10)],
        # Only on the rider's left: the mirrored copy shows it on the other side.
        "tail": [box("ScarfTail", (0, -0.16, 0), (0.12, 0.36, 0.04), scarf, rot=(12, 0, 8))],
        "tail_pos": (-0.14, 0.64, -0.18),
        "arms": (arm("L", jacket, accent), arm("R", jacket, accent)),
        "legs": leg("L", trousers, boots) + leg("R", trousers, boots),
    }


def flip_head(helmet, accent, crest):
    # A round helmet with goggles and a tall crest from brow to nape.
    return [ball("Helmet", (0, 0.28, -0.01), (0.54, 0.42, 0.54), helmet, 10, 5),
            box("Goggles", (0, 0.3, 0.2), (0.42, 0.1, 0.12), accent),
            box("Crest", (0, 0.52, -0.04), (0.07, 0.2, 0.5), crest),
            box("CrestBack", (0, 0.42, -0.26), (0.07, 0.22, 0.14), crest, rot=(30, 0, 0))]


def lucky_head(hat, band, clover):
    # A tall top hat with a gold band and a clover on its side.
    return [tube("HatBrim", (0, 0.36, 0), (0.62, 0.04, 0.62), hat, 10),
            tube("HatCrown", (0, 0.56, 0), (0.42, 0.38, 0.42), hat, 10),
            tube("HatBand", (0, 0.42, 0), (0.44, 0.08, 0.44), band, 10),
            ball("CloverHat", (0.2, 0.52, -0.06), (0.1, 0.1, 0.04), clover, 6, 4)]


def look_flip():
    orange = (0.94, 0.36, 0.1)
    return flip_like(orange, (0.12, 0.12, 0.16), (0.55, 0.85, 1.0), (1.0, 0.86, 0.1),
                     (0.16, 0.44, 0.9), (0.1, 0.2, 0.5), (0.14, 0.14, 0.18), flip_head, [])


def look_flip_lucky():
    green, gold, clover = (0.1, 0.62, 0.3), (1.0, 0.78, 0.16), (0.3, 0.9, 0.35)
    back = [ball("Clover%d" % i, (x, 0.34 + y, -0.22), (0.12, 0.12, 0.04), clover, 6, 4)
            for i, (x, y) in enumerate([(-0.06, 0.06), (0.06, 0.06), (-0.06, -0.06), (0.06, -0.06)])]
    return flip_like(green, (0.05, 0.3, 0.14), gold, gold, gold, (0.6, 0.4, 0.06),
                     (0.97, 0.97, 0.98), lucky_head, back)


def look_nubbin():
    fur, belly, horn, red, yellow = (0.2, 0.66, 0.72), (0.72, 0.92, 0.92), (0.98, 0.92, 0.7), (0.88, 0.2, 0.2), (1.0, 0.82, 0.2)
    return {
        "stance": "stand",
        "ride": skis(yellow, red),
        "torso": [ball("Torso", (0, 0.26, 0), (0.64, 0.6, 0.54), fur, 10, 6),
                  ball("Belly", (0, 0.24, 0.16), (0.42, 0.42, 0.26), belly, 8, 5)],
        "head": [ball("Face", (0, 0.18, 0), (0.56, 0.5, 0.52), fur, 10, 7),
                 ball("Snout", (0, 0.12, 0.22), (0.26, 0.18, 0.14), belly, 8, 5),
                 ball("EarL", (-0.3, 0.24, 0), (0.16, 0.22, 0.12), fur, 6, 4),
                 ball("EarR", (0.3, 0.24, 0), (0.16, 0.22, 0.12), fur, 6, 4),
                 # The two little nubs on top that give Nubbin the name.
                 cone("HornL", (-0.12, 0.5, -0.02), (0.12, 0.22, 0.12), horn, 6, rot=(0, 0, 12)),
                 cone("HornR", (0.12, 0.5, -0.02), (0.12, 0.22, 0.12), horn, 6, rot=(0, 0, -12))] + eyes(0.24, 0.26, 0.11, 0.09),
        "scarf": [tube("Scarf", (0, 0.56, 0), (0.5, 0.1, 0.46), red, 10)],
        "tail": [box("ScarfTail", (0, -0.14, 0), (0.12, 0.3, 0.04), red, rot=(10, 0, 0)),
                 ball("FurTail", (0, -0.52, -0.08), (0.18, 0.18, 0.18), fur, 6, 4)],
        "tail_pos": (0.1, 0.56, -0.22),
        "arms": (arm("L", fur, belly, 0.36, 0.2), arm("R", fur, belly, 0.36, 0.2)),
        "legs": leg("L", fur, belly, 0.22) + leg("R", fur, belly, 0.22),
        "hip_height": 0.52,
    }


def look_panda():
    white, black, pink, board, stripe = (0.96, 0.96, 0.95), (0.1, 0.1, 0.12), (1.0, 0.36, 0.62), (0.12, 0.55, 0.95), (1.0, 0.86, 0.12)
    hoodie = (0.6, 0.84, 0.16)
    return {
        "stance": "stand",
        "ride": [box("Board", (0, 0.03, 0.05), (0.5, 0.06, 1.6), board,
                     children=[box("Stripe", (0, 0.55, 0), (0.3, 0.1, 1.0), stripe)]),
                 box("Nose", (0, 0.08, 0.86), (0.5, 0.05, 0.2), board, rot=(-25, 0, 0)),
                 box("BoardTail", (0, 0.08, -0.76), (0.5, 0.05, 0.2), board, rot=(25, 0, 0))],
        # A lime hoodie on a black-limbed panda: white head, black ears and eye patches.
        "torso": [ball("Torso", (0, 0.3, 0), (0.62, 0.66, 0.5), hoodie, 10, 6),
                  ball("Hood", (0, 0.58, -0.14), (0.42, 0.22, 0.24), hoodie, 8, 4)],
        "head": [ball("Face", (0, 0.2, 0), (0.54, 0.48, 0.5), white, 10, 7),
                 ball("EarL", (-0.2, 0.42, -0.02), (0.16, 0.16, 0.1), black, 6, 4),
                 ball("EarR", (0.2, 0.42, -0.02), (0.16, 0.16, 0.1), black, 6, 4),
                 ball("PatchL", (-0.1, 0.2, 0.21), (0.14, 0.16, 0.06), black, 6, 4),
                 ball("PatchR", (0.1, 0.2, 0.21), (0.14, 0.16, 0.06), black, 6, 4),
                 ball("EyeL", (-0.1, 0.21, 0.24), (0.05, 0.05, 0.03), white, 6, 4),
                 ball("EyeR", (0.1, 0.21, 0.24), (0.05, 0.05, 0.03), white, 6, 4),
                 ball("Nose", (0, 0.12, 0.25), (0.08, 0.06, 0.05), black, 6, 4),
                 ball("Beanie", (0, 0.32, -0.02), (0.46, 0.22, 0.46), pink, 10, 4)],
        "scarf": [tube("Scarf", (0, 0.62, 0), (0.46, 0.08, 0.42), pink, 10)],
        "tail": [ball("PandaTail", (0, 0, 0), (0.16, 0.16, 0.12), black, 6, 4)],
        "tail_pos": (0, 0.06, -0.26),
        "arms": (arm("L", black, black, 0.42, 0.2), arm("R", black, black, 0.42, 0.2)),
        "legs": leg("L", black, black, 0.22) + leg("R", black, black, 0.22),
        # Feet one behind the other on the board.
        "hips": ((-0.1, 0.12), (0.1, -0.1)),
    }


def look_donut():
    dough, glaze, pink, hat, dots = (0.9, 0.64, 0.36), (0.36, 0.18, 0.09), (1.0, 0.45, 0.65), (0.2, 0.75, 0.95), (1.0, 0.95, 0.3)
    ring = []
    # A ring of squashed balls stands upright across the slope: the hole shows from behind.
    for i in range(8):
        a = math.radians(i * 45)
        ring.append(ball("Dough%d" % i, (0.3 * math.cos(a), 0.36 + 0.3 * math.sin(a), 0), (0.3, 0.3, 0.3), dough, 8, 4))
    top = []
    for i in range(5):
        a = math.radians(10 + i * 40)
        top.append(ball("Glaze%d" % i, (0.3 * math.cos(a), 0.36 + 0.3 * math.sin(a), 0), (0.32, 0.28, 0.32), glaze, 8, 4))
    sprinkles = []
    colours = [pink, dots, (0.4, 0.85, 1.0), (0.96, 0.96, 0.96), pink, dots]
    for i, c in enumerate(colours):
        a = math.radians(20 + i * 28)
        sprinkles.append(box("Sprinkle%d" % i, (0.32 * math.cos(a), 0.4 * math.sin(a) - 0.02, -0.14 + 0.28 * (i % 2)),
                             (0.08, 0.03, 0.03), c, rot=(0, 0, i * 37)))
    skin_limb = (0.58, 0.34, 0.18)
    return {
        "stance": "sit",
        "ride": [tube("Saucer", (0, 0.06, 0), (1.1, 0.12, 1.1), pink, 12),
                 tube("SaucerRim", (0, 0.13, 0), (1.2, 0.05, 1.2), (0.85, 0.25, 0.45), 12)],
        "torso": ring + top,
        "head": [ball("EyeL", (-0.11, 0.22, 0.15), (0.1, 0.12, 0.06), (0.98, 0.98, 0.98), 6, 4,
                      children=[ball("PupilL", (0, 0, 0.5), (0.5, 0.5, 0.5), (0.05, 0.05, 0.05), 5, 3)]),
                 ball("EyeR", (0.11, 0.22, 0.15), (0.1, 0.12, 0.06), (0.98, 0.98, 0.98), 6, 4,
                      children=[ball("PupilR", (0, 0, 0.5), (0.5, 0.5, 0.5), (0.05, 0.05, 0.05), 5, 3)]),
                 cone("PartyHat", (0.06, 0.42, 0), (0.22, 0.32, 0.22), hat, 8, rot=(0, 0, -12)),
                 ball("HatBobble", (0.1, 0.59, 0), (0.08, 0.08, 0.08), dots, 6, 4)] + sprinkles,
        "head_pos": (0, 0.36, 0),
        "scarf": [box("BowTie", (0, 0.02, 0.16), (0.2, 0.08, 0.05), pink)],
        "tail": [box("HatRibbon", (0, -0.08, 0), (0.04, 0.16, 0.02), pink, rot=(0, 0, 20))],
        "tail_pos": (0.12, 0.98, 0),
        "arms": (arm("L", skin_limb, (0.98, 0.98, 0.98), 0.28, 0.1), arm("R", skin_limb, (0.98, 0.98, 0.98), 0.28, 0.1)),
        "arm_pos": 0.5,
        "arm_x": 0.55,
        "legs": leg("L", skin_limb, (0.98, 0.98, 0.98), 0.2) + leg("R", skin_limb, (0.98, 0.98, 0.98), 0.2),
        "leg_scale": 0.55,
        "body_pos": (0, 0.22, -0.12),
    }


def look_locked():
    dark, edge, steel = (0.09, 0.1, 0.14), (0.14, 0.15, 0.2), (0.42, 0.44, 0.5)
    glow = (0.5, 0.55, 0.68)
    return {
        "stance": "sit",
        "ride": sled(edge, dark),
        "torso": [ball("Torso", (0, 0.3, 0), (0.58, 0.66, 0.46), dark, 10, 6)],
        "head": [ball("Face", (0, 0.2, 0), (0.5, 0.48, 0.48), dark, 10, 7),
                 ball("Hood", (0, 0.3, -0.03), (0.54, 0.4, 0.54), edge, 10, 5)] + eyes(0.23, 0.2, color=glow),
        "scarf": [tube("Scarf", (0, 0.64, 0), (0.44, 0.1, 0.4), edge, 10)],
        "tail": [box("ScarfTail", (0, -0.16, 0), (0.12, 0.34, 0.04), edge, rot=(10, 0, 0))],
        "arms": (arm("L", dark, edge), arm("R", dark, edge)),
        "legs": leg("L", dark, edge) + leg("R", dark, edge),
        # A padlock floats over the shadowed rider: this one is not for sale yet.
        "extra": [joint("Padlock", (0, 2.0, 0), children=[
            tube("Shackle", (0, 0.2, 0), (0.26, 0.3, 0.06), steel, 8, rot=(90, 0, 0)),
            box("LockBody", (0, 0, 0), (0.42, 0.34, 0.16), steel),
            box("Keyhole", (0, 0, -0.09), (0.06, 0.12, 0.02), dark)])],
    }


CHARACTERS = {
    "Rarov": look_rarov,
    "Virira": look_virira,
    "Flip": look_flip,
    "Nubbin": look_nubbin,
    "PandaSnowboard": look_panda,
    "DonutChocolate": look_donut,
    "FlipLucky": look_flip_lucky,
    "Locked": look_locked,
}

# --------------------------------------------------------------------------
# Building a character's tree and its rest pose


def rest_pose(look):
    """Rest position and rotation of every animated joint, by path."""
    stance = STANCES[look["stance"]]
    leg_rot, knee_rot = stance["leg"], stance["knee"]
    if look["stance"] == "stand":
        hip_height = look.get("hip_height", standing_hip_height(leg_rot, knee_rot))
        leg_rot_x, knee_x = leg_ik(0.0, hip_height)
        leg_rot, knee_rot = (leg_rot_x, 0, 0), (knee_x, 0, 0)
        body = (0, hip_height + stance["hip"], stance["body"][2])
    else:
        body = look.get("body_pos", stance["body"])
    arm_y = look.get("arm_pos", 0.56)
    arm_x = look.get("arm_x", 0.31)
    hips = look.get("hips", ((-0.13, 0), (0.13, 0)))
    poses = {
        "Rig": ((0, 0, 0), (0, 0, 0)),
        "Rig/Ride": ((0, 0, 0), (0, 0, 0)),
        "Rig/Body": (body, stance["body_rot"]),
        "Rig/Body/Head": (look.get("head_pos", (0, 0.66, 0)), (0, 0, 0)),
        "Rig/Body/Tail": (look.get("tail_pos", (0.08, 0.64, -0.2)), (0, 0, 0)),
        "Rig/Body/ArmL": ((-arm_x, arm_y, 0), stance["arm"]),
        "Rig/Body/ArmR": ((arm_x, arm_y, 0), mirror_rot(stance["arm"])),
        "Rig/Body/LegL": ((hips[0][0], -stance["hip"], hips[0][1]), leg_rot),
        "Rig/Body/LegL/KneeL": ((0, -THIGH, 0), knee_rot),
        "Rig/Body/LegR": ((hips[1][0], -stance["hip"], hips[1][1]), leg_rot),
        "Rig/Body/LegR/KneeR": ((0, -THIGH, 0), knee_rot),
    }
    if look["stance"] == "stand":
        # The body leans forward at rest; the legs lean back by as much to stay upright.
        lean = stance["body_rot"][0]
        for side in "LR":
            p, r = poses["Rig/Body/Leg" + side]
            poses["Rig/Body/Leg" + side] = (p, (r[0] - lean, r[1], r[2]))
    return poses


def mirror_rot(r):
    return (r[0], -r[1], -r[2])


def build_tree(name, look):
    rest = rest_pose(look)
    level_boots(look, rest)

    def j(path, children):
        pos, rot = rest[path]
        return joint(path.split("/")[-1], pos, rot, children)

    thigh_l, shin_l, thigh_r, shin_r = look["legs"]
    arm_l, arm_r = look["arms"]
    body = j("Rig/Body", look["torso"] + look["scarf"] + [
        j("Rig/Body/Head", look["head"]),
        j("Rig/Body/Tail", look["tail"]),
        j("Rig/Body/ArmL", arm_l),
        j("Rig/Body/ArmR", arm_r),
        j("Rig/Body/LegL", thigh_l + [j("Rig/Body/LegL/KneeL", shin_l)]),
        j("Rig/Body/LegR", thigh_r + [j("Rig/Body/LegR/KneeR", shin_r)]),
    ])
    if "leg_scale" in look:
        # Short legs keep their shape: the whole leg is scaled alike (the rig never scales it).
        for node in body["children"]:
            if node["name"] in ("LegL", "LegR"):
                node["scale"] = [look["leg_scale"]] * 3
    rig = joint("Rig", (0, 0, 0), children=[joint("Ride", (0, 0, 0), children=look["ride"]), body] + look.get("extra", []))
    shadow = part("Shadow", "cylinder", (0, 0.01, 0), (1.2, 0.01, 1.7), SHADOW, seg=16)
    return {"name": name, "components": [animator(rest, look["stance"])], "children": [rig, shadow]}


# --------------------------------------------------------------------------
# Poses: changes from the rest pose, by joint.
# Each entry: joint -> {"p": position offset, "r": added Euler degrees, "s": scale factor}.
# Rotations: +x pitches forward (the head goes to +z), +z rolls the top towards -x,
# +y turns the front towards +x. A joint on an arm or leg hanging down swings forward
# with a negative x and outwards with -z (left arm) or +z (right arm).

J = {
    "rig": "Rig", "ride": "Rig/Ride", "body": "Rig/Body", "head": "Rig/Body/Head", "tail": "Rig/Body/Tail",
    "armL": "Rig/Body/ArmL", "armR": "Rig/Body/ArmR", "legL": "Rig/Body/LegL", "legR": "Rig/Body/LegR",
    "kneeL": "Rig/Body/LegL/KneeL", "kneeR": "Rig/Body/LegR/KneeR",
}
MIRROR = {"armL": "armR", "armR": "armL", "legL": "legR", "legR": "legL", "kneeL": "kneeR", "kneeR": "kneeL"}


def mirror(pose):
    out = {}
    for k, v in pose.items():
        m = {}
        if "p" in v:
            m["p"] = (-v["p"][0], v["p"][1], v["p"][2])
        if "r" in v:
            m["r"] = (v["r"][0], -v["r"][1], -v["r"][2])
        if "s" in v:
            m["s"] = v["s"]
        out[MIRROR.get(k, k)] = m
    return out


def merge(*poses):
    out = {}
    for pose in poses:
        for k, v in pose.items():
            cur = dict(out.get(k, {}))
            for key in ("p", "r"):
                if key in v:
                    a = cur.get(key, (0, 0, 0))
                    cur[key] = tuple(a[i] + v[key][i] for i in range(3))
            if "s" in v:
                a = cur.get("s", (1, 1, 1))
                cur["s"] = tuple(a[i] * v["s"][i] for i in range(3))
            out[k] = cur
    return out


def legs(stance, thigh, knee, sit_thigh=None, sit_knee=None, free=False):
    """Both legs bent by the same amounts (standing) or by the seated amounts. A standing
    rider's feet stay on the skis unless free (the rider has left them)."""
    if stance == "sit":
        thigh, knee = sit_thigh if sit_thigh is not None else thigh, sit_knee if sit_knee is not None else knee
    elif not free:
        return {}
    return {"legL": {"r": (thigh, 0, 0)}, "kneeL": {"r": (knee, 0, 0)},
            "legR": {"r": (thigh, 0, 0)}, "kneeR": {"r": (knee, 0, 0)}}


def squat(stance, drop):
    """A standing rider sinks by drop with the feet kept on the skis; a seated one hunches."""
    if stance == "sit":
        return {"body": {"p": (0, -min(drop, 0.08), 0.04), "r": (drop * 110, 0, 0)},
                "head": {"r": (-drop * 80, 0, 0)}}
    rest = STANCES["stand"]
    hip = standing_hip_height(rest["leg"], rest["knee"])
    t0, k0 = leg_ik(0.0, hip)
    t1, k1 = leg_ik(0.0, hip - drop)
    return merge({"body": {"p": (0, -drop, 0), "r": (drop * 60, 0, 0)}, "head": {"r": (-drop * 50, 0, 0)}},
                 legs(stance, (t1 - t0) - drop * 60, k1 - k0))


def flutter(amount):
    return {"tail": {"r": (-amount, 0, 0)}}


def air(stance):
    """Airborne: knees drawn up a little, arms out for balance, nose of the sled up."""
    return merge(squat(stance, 0.12) if stance == "stand" else {},
                 {"armL": {"r": (-10, 0, -52)}, "armR": {"r": (-10, 0, 52)}, "body": {"r": (-6, 0, 0)},
                  "ride": {"r": (-10, 0, 0)}, "head": {"r": (-8, 0, 0)}},
                 legs(stance, -14, 18, -8, 10), flutter(40))


def carve(stance, airborne=False):
    """Full lean into a turn towards +x: the rider rolls in, the inside hand trails in the snow."""
    roll = -12 if stance == "sit" else -16
    base = air(stance) if airborne else squat(stance, 0.08)
    return merge(base, {
        "rig": {"r": (0, 0, roll * (0.7 if airborne else 1.0))},
        "body": {"r": (0, 8, -14 if stance == "sit" else -8), "p": (0.06, 0, 0)},
        "head": {"r": (0, 18, 10)},
        "armR": {"r": (-10, 0, 42 if stance == "sit" else 30)},
        "armL": {"r": (-20, 0, -58)},
        "tail": {"r": (-30, 0, -25)},
    }, legs(stance, -8, 14, 0, 0) if stance == "stand" else {})


def arms(l=(0, 0, 0), r=None):
    """Both arms by the left arm's change, the right one mirrored unless given."""
    return {"armL": {"r": l}, "armR": {"r": r if r is not None else mirror_rot(l)}}


# --------------------------------------------------------------------------
# States: (name, loop, keys [(time, pose, ease)], speed, transitions)


def states(stance):
    s = stance
    # Riding starts and ends in the rest pose: the rider's upright pose.
    riding = [(0, {}, "InOutSine"),
              (0.8, merge({"body": {"p": (0, -0.02, 0)}, "head": {"r": (3, 0, 0)}}, flutter(15)), "InOutSine"),
              (1.6, {}, None)]
    if s == "sit":
        push = merge({"body": {"r": (24, 0, 0), "p": (0, 0, 0.05)}}, arms((-10, 0, -38)))
        stroke = merge({"body": {"r": (10, 0, 0)}}, arms((50, 0, -30)))
    else:
        push = merge(squat(s, 0.1), arms((-55, 0, -10)))
        stroke = merge(squat(s, 0.16), {"body": {"r": (12, 0, 0)}}, arms((45, 0, -12)))
    running_start = [(0, push, "InOutQuad"), (0.35, stroke, "InOutQuad"), (0.7, push, "InOutQuad"),
                     (1.05, stroke, "InOutQuad"), (1.4, push, "InOutQuad"), (2.0, {}, None)]
    crouch_pose = merge(squat(s, 0.3 if s == "stand" else 0.3), arms((-50, 0, 10)), flutter(20))
    crouch = [(0, {}, "OutQuad"), (0.12, crouch_pose, None), (1.5, crouch_pose, None)]
    land_pose = merge(squat(s, 0.2), arms((-15, 0, -60)), {"ride": {"r": (4, 0, 0)}}, flutter(10))
    land = [(0, land_pose, "OutQuad"), (0.1, merge(land_pose, squat(s, 0.06)), "InOutSine"), (0.45, {}, None)]
    lean = carve(s)
    carving = [(0, lean, None), (0.5, {}, None), (1, mirror(lean), None)]
    lean_air = carve(s, True)
    carving_air = [(0, lean_air, None), (0.5, air(s), None), (1, mirror(lean_air), None)]
    takeoff = merge(squat(s, 0.18), arms((30, 0, -20)))
    jumping = [(0, takeoff, "OutQuad"), (0.12, merge(arms((-60, 0, -40)), {"body": {"r": (-10, 0, 0)}}), "InOutSine"),
               (0.4, air(s), None)]
    tuck = merge(squat(s, 0.3) if s == "stand" else {}, {"body": {"r": (22, 0, 0)}, "head": {"r": (-10, 0, 0)}},
                 arms((-70, 0, -12)), legs(s, -40, 70, -20, 40), flutter(50))
    trick = [(0, air(s), "OutQuad"), (0.12, tuck, None)]
    # Side spins throw the lead arm out into the spin; trickType 1 spins towards -x.
    spin_left = merge(tuck, {"armL": {"r": (60, 0, -70)}, "armR": {"r": (-20, -30, -40)}, "head": {"r": (0, -35, 0)},
                             "body": {"r": (-14, -20, 0)}})
    spin = [(0, tuck, "OutQuad"), (0.18, spin_left, None)]
    flip_fwd_pose = merge(squat(s, 0.32) if s == "stand" else {}, {"body": {"r": (38, 0, 0), "p": (0, 0.06 if s == "sit" else 0, 0)}, "head": {"r": (-5, 0, 0)}},
                          arms((-105, 0, 14)), legs(s, -70, 110, -30, 60), flutter(60))
    flip_back_pose = merge({"body": {"r": (-34, 0, 0), "p": (0, 0.12 if s == "sit" else 0.04, 0)}, "head": {"r": (-30, 0, 0)}},
                           arms((-160, 0, -30)), legs(s, 10, 10, 30, -10), flutter(70), {"ride": {"r": (-20, 0, 0)}})
    flip_fwd = [(0, tuck, "OutQuad"), (0.18, flip_fwd_pose, None)]
    flip_back = [(0, tuck, "OutQuad"), (0.18, flip_back_pose, None)]
    flinch = merge({"body": {"r": (-26, 0, 0), "p": (0, 0.04 if s == "sit" else 0, -0.06)}, "head": {"r": (20, 0, 0)}},
                   arms((-110, 30, 40)), {"ride": {"r": (0, 0, 8)}}, flutter(60))
    breakable = [(0, {}, "OutQuad"), (0.08, flinch, "InOutSine"), (0.25, merge(flinch, {"ride": {"r": (0, 0, -16)}}), "InOutSine"),
                 (0.42, merge(flinch, {"ride": {"r": (0, 0, 6)}}), "InOutQuad"), (0.7, {}, None)]
    up = merge({"body": {"p": (0, 0.1 if s == "sit" else 0.02, 0), "r": (-8, 0, 0)}, "head": {"r": (-18, 0, 0)}}, flutter(30))
    cheer_a = merge(up, arms((0, 0, -160)), {"head": {"r": (0, 0, 8)}})
    cheer_b = merge(up, arms((-20, 0, -135), (-20, 0, 170)), {"body": {"p": (0, 0.08, 0)}, "head": {"r": (0, 0, -8)}})
    finish = [(0, cheer_a, "InOutSine"), (0.4, cheer_b, "InOutSine"), (0.8, cheer_a, None)]
    limp = merge({"body": {"r": (18, 0, 0)}, "head": {"r": (35, 0, 0)}}, arms((14, 0, -6)), legs(s, 20, 8, 40, 10, free=True), flutter(-20))
    # The rider rises off the sled, limp, while the sled stays on the snow.
    float_up = [(0, {}, "InOutSine"), (0.5, merge(limp, {"body": {"p": (0, 0.4, 0)}}), "InOutSine"),
                (2.5, merge(limp, {"body": {"p": (0, 2.6, 0), "r": (0, 0, 10)}}), None)]
    # Death poses: the whole rig goes, the body leaves the sled.
    lie_front = merge({"body": {"p": (0, -0.14 if s == "sit" else -0.42, 1.1), "r": (84, 0, 0)}, "head": {"r": (-40, 0, 0)}},
                      arms((-165, 0, -30)), legs(s, 20, 20, 88, -14, free=True), {"ride": {"p": (0, 0, 1.6), "r": (0, 24, 0)}})
    trip = [(0, {}, "OutQuad"), (0.25, merge({"body": {"p": (0, 0.35, 0.5), "r": (50, 0, 0)}}, arms((-120, 0, -40)),
                                             {"ride": {"p": (0, 0, 0.6), "r": (-12, 0, 0)}}), "OutBounce"),
            (0.8, lie_front, "OutQuad"), (1.4, merge(lie_front, {"body": {"p": (0, 0, 0.3)}}), None)]
    lie_back = merge({"body": {"p": (0, -0.1 if s == "sit" else -0.4, -0.8), "r": (-80, 0, 0)}, "head": {"r": (30, 0, 10)}},
                     arms((-90, 0, -70)), legs(s, -60, 40, -10, -10, free=True), {"ride": {"p": (0, 0, -0.3), "r": (-18, 0, 0)}})
    smack = [(0, {}, "OutQuad"), (0.1, merge({"body": {"p": (0, 0.1, -0.3), "r": (-50, 0, 0)}, "head": {"r": (-30, 0, 0)}},
                                            arms((-170, 0, -30)), {"ride": {"r": (-30, 0, 0)}}), "OutBounce"),
             (0.7, lie_back, None)]
    flail_a = merge(arms((-20, 0, -150), (-20, 0, 120)), legs(s, -40, 50, -30, 40, free=True), {"head": {"r": (-30, 0, 0)}})
    flail_b = merge(arms((-20, 0, -120), (-20, 0, 150)), legs(s, -10, 20, 0, 10, free=True), {"head": {"r": (-30, 0, 0)}})
    fall = [(0, merge(flail_a, {"rig": {"p": (0, 0.3, 0)}}), "InQuad"),
            (0.4, merge(flail_b, {"rig": {"p": (0, -0.6, 0.3), "r": (15, 0, 0)}}), "InQuad"),
            (0.8, merge(flail_a, {"rig": {"p": (0, -2.4, 0.6), "r": (30, 0, 0)}}), "InQuad"),
            (1.2, merge(flail_b, {"rig": {"p": (0, -5.0, 0.8), "r": (45, 0, 0)}}), None)]
    flat = merge(arms((-20, 0, -80)), legs(s, -60, 20, 0, 0, free=True), {"rig": {"s": (1.5, 0.22, 1.35)}, "head": {"r": (-20, 0, 0)}})
    splat = [(0, {}, "OutQuad"), (0.08, merge({"rig": {"s": (0.8, 1.25, 0.8)}}, arms((0, 0, -120))), "OutBounce"),
             (0.5, flat, None)]
    side = merge({"rig": {"p": (0.9, 0.25, 0.2), "r": (0, 30, 80)}, "head": {"r": (0, 0, -30)}},
                 arms((-40, 0, -100)), {"ride": {"p": (0.2, 0, 0), "r": (0, 0, -30)}})
    bounds = [(0, {}, "OutQuad"), (0.15, merge({"rig": {"p": (0.3, 0.5, 0), "r": (0, 15, 40)}}, arms((-20, 0, -150))), "OutBounce"),
              (0.8, side, "InOutSine"), (1.3, merge(side, {"head": {"r": (0, 0, -10)}}), None)]
    slip_air = merge({"body": {"p": (0, 0.3, -0.2), "r": (-70, 0, 0)}, "head": {"r": (20, 0, 0)}}, arms((-150, 0, -60)),
                     legs(s, -100, 20, -40, 0, free=True), {"ride": {"p": (0, 0, 0.6), "r": (-20, 0, 0)}})
    slip_down = merge({"body": {"p": (0, -0.02 if s == "sit" else -0.4, -0.5), "r": (-85, 0, 0)}, "head": {"r": (30, 0, 0)}},
                      arms((-90, 0, -80)), legs(s, -70, 10, -20, 0, free=True), {"ride": {"p": (0, 0, 1.2), "r": (0, 40, 0)}})
    ice = [(0, {}, "OutQuad"), (0.3, slip_air, "InQuad"), (0.6, slip_down, "OutQuad"),
           (1.6, merge(slip_down, {"rig": {"r": (0, 300, 0)}}), None)]
    wave = merge({"head": {"r": (0, -14, 8)}}, {"armR": {"r": (-20, 0, 150)}})
    wave_b = merge({"head": {"r": (0, -10, 4)}, "body": {"p": (0, 0.015, 0)}}, {"armR": {"r": (-20, 0, 115)}})
    idle_extra = {"armL": {"r": (12, 0, -12)}} if s == "stand" else {}
    idle = [(0, merge(wave, idle_extra, flutter(10)), "InOutSine"), (0.3, merge(wave_b, idle_extra, flutter(20)), "InOutSine"),
            (0.6, merge(wave, idle_extra, flutter(10)), "InOutSine"), (0.9, merge(wave_b, idle_extra, flutter(20)), "InOutSine"),
            (1.2, merge(wave, idle_extra), "InOutSine"), (1.8, merge({"head": {"r": (6, 12, 0)}}, idle_extra, flutter(15)), "InOutSine"),
            (2.4, merge(wave, idle_extra, flutter(10)), None)]

    jump = {"to": "JUMPING", "conditions": [["jump", True]], "duration": 0.08}
    ride_back = lambda fade: {"to": "Riding", "exitTime": 1, "duration": fade}
    trick_end = {"to": "JUMPING", "conditions": [["trickType", "==", 0]], "duration": 0.2}
    landed = {"to": "Riding", "conditions": [["jump", False], ["onTrick", False]], "duration": 0.15}
    shadow_off = {"shadow": False}
    return [
        ("Riding", True, riding, 1, [jump], {}),
        ("RunningStart", False, running_start, 1, [jump, ride_back(0.25)], {}),
        ("SnowboardCrouch", False, crouch, 1, [jump, ride_back(0.25)], {}),
        ("SnowboardLand", False, land, 1, [jump, ride_back(0.15)], {}),
        ("Carving", False, carving, 0, [jump, {"to": "Riding", "conditions": [["carving", False]], "duration": 0.15}], {}),
        ("Carving_InAir", False, carving_air, 0, [landed], shadow_off),
        ("JUMPING", False, jumping, 1, [landed], shadow_off),
        ("TRICK", False, trick, 1,
         [{"to": "TRICK_SpinLeft", "conditions": [["trickType", "==", 1]], "duration": 0.06},
          {"to": "TRICK_SpinRight", "conditions": [["trickType", "==", 2]], "duration": 0.06},
          {"to": "TRICK_FlipForward", "conditions": [["trickType", "==", 3]], "duration": 0.06},
          {"to": "TRICK_FlipBack", "conditions": [["trickType", "==", 4]], "duration": 0.06},
          {"to": "JUMPING", "conditions": [["trickType", "==", 0]], "exitTime": 1, "duration": 0.2}, landed], shadow_off),
        ("TRICK_SpinLeft", False, spin, 1, [trick_end, landed], shadow_off),
        ("TRICK_SpinRight", False, [(t, mirror(p), e) for t, p, e in spin], 1, [trick_end, landed], shadow_off),
        ("TRICK_FlipForward", False, flip_fwd, 1, [trick_end, landed], shadow_off),
        ("TRICK_FlipBack", False, flip_back, 1, [trick_end, landed], shadow_off),
        ("BreakableCrash", False, breakable, 1, [jump, ride_back(0.2)], {}),
        ("FinishLine", True, finish, 1, [], {}),
        ("FloatUp", False, float_up, 1, [], {}),
        ("Death_Trip_Slide", False, trip, 1, [], {}),
        ("Death_Smackback", False, smack, 1, [], {}),
        ("Death_Fall", False, fall, 1, [], shadow_off),
        ("Death_Splat", False, splat, 1, [], {}),
        ("OutOfBoundsCollision", False, bounds, 1, [], {}),
        ("Death_Ice_Slip", False, ice, 1, [], {}),
        ("Standing Idle", True, idle, 1, [], {}),
    ]


PARAMETERS = [
    {"name": "jump", "type": "bool", "default": False},
    {"name": "onTrick", "type": "bool", "default": False},
    {"name": "carving", "type": "bool", "default": False},
    {"name": "trickType", "type": "int", "default": 0},
]


def track_keys(path, prop, keys, rest):
    """Absolute keys of one channel; None when the clip leaves it at rest throughout."""
    name = next(k for k, v in J.items() if v == path)
    pos, rot = rest[path]
    out = []
    moved = False
    for time, pose, ease in keys:
        change = pose.get(name, {})
        if prop == "position":
            d = change.get("p", (0, 0, 0))
            value = [pos[i] + d[i] for i in range(3)]
        elif prop == "rotation":
            d = change.get("r", (0, 0, 0))
            value = [rot[i] + d[i] for i in range(3)]
        else:
            d = change.get("s", (1, 1, 1))
            value = list(d)
        moved = moved or any(abs(x) > 1e-6 for x in (d if prop != "scale" else [x - 1 for x in d]))
        key = {"time": time, "value": value}
        if ease:
            key["ease"] = ease
        out.append(key)
    return out if moved else None


def animator(rest, stance):
    out_states = []
    for name, loop, keys, speed, transitions, flags in states(stance):
        tracks = []
        for path in J.values():
            for prop in ("position", "rotation", "scale"):
                if prop == "scale" and path != "Rig":
                    continue
                k = track_keys(path, prop, keys, rest)
                if k:
                    tracks.append({"path": path, "property": prop, "keys": k})
        if "shadow" in flags:
            tracks.append({"path": "Shadow", "property": "active", "keys": [{"time": 0, "value": flags["shadow"]}]})
        clip = {"loop": True} if loop else {}
        clip["length"] = keys[-1][0]
        clip["tracks"] = tracks
        state = {"name": name}
        if speed != 1:
            state["speed"] = speed
        state["clip"] = clip
        if transitions:
            state["transitions"] = [transition(t) for t in transitions]
        out_states.append(state)
    return {"type": "Animator", "defaultState": "Riding", "parameters": PARAMETERS, "states": out_states}


def transition(t):
    out = {"to": t["to"]}
    if "conditions" in t:
        conds = []
        for c in t["conditions"]:
            if len(c) == 2:
                conds.append({"parameter": c[0], "value": c[1]})
            else:
                conds.append({"parameter": c[0], "op": c[1], "value": c[2]})
        out["conditions"] = conds
    for key in ("exitTime", "duration"):
        if key in t:
            out[key] = t[key]
    return out


# --------------------------------------------------------------------------
# The showroom: every rider under the game camera, each in another state.
# (template, state, normalized time, lift off the ground)

FRONT_ROW = [
    ("Rarov", "Carving", 0.0, 0),
    ("Virira", "Carving", 1.0, 0),
    ("Flip", "SnowboardCrouch", 1.0, 0),
    ("Nubbin", "JUMPING", 1.0, 1.2),
    ("PandaSnowboard", "TRICK_FlipBack", 1.0, 1.4),
    ("DonutChocolate", "BreakableCrash", 0.35, 0),
    ("FlipLucky", "FinishLine", 0.5, 0),
    ("Locked", "Standing Idle", 0.1, 0),
]
BACK_ROW = [
    ("Rarov", "Death_Trip_Slide", 1.0, 0),
    ("Virira", "Death_Smackback", 1.0, 0),
    ("Flip", "Death_Fall", 0.3, 0),
    ("Nubbin", "Death_Splat", 1.0, 0),
    ("PandaSnowboard", "OutOfBoundsCollision", 1.0, 0),
    ("DonutChocolate", "Death_Ice_Slip", 0.4, 0),
    ("FlipLucky", "FloatUp", 0.4, 0),
    ("Rarov", "TRICK_SpinLeft", 1.0, 1.3),
]


def showroom():
    scene = [
        {"name": "CharactersCamera", "tag": "MainCamera", "position": [0, 5, -12], "rotation": [14, 0, 0],
         "components": [{"type": "Camera", "fov": 55, "near": 0.3, "far": 520, "fog": True, "fogStart": 45, "fogEnd": 420}]},
        {"name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "DirectionalLight", "color": [1, 0.97, 0.92], "intensity": 0.7, "ambient": [0.42, 0.47, 0.58]}]},
    ]
    rows = []
    for row, (entries, z) in enumerate(((FRONT_ROW, 0), (BACK_ROW, 6))):
        slots = []
        for i, (name, state, t, lift) in enumerate(entries):
            x = (i - (len(entries) - 1) / 2) * 2.0
            slots.append({"name": "%s_%s" % (name, state.replace(" ", "")), "position": [x, lift, z],
                          "components": [{"type": "ShowroomPose", "state": state, "time": t, "freeze": True}],
                          "children": [{"name": name, "template": "_characters/" + name}]})
        rows.append({"name": "Row%d" % (row + 1), "children": slots})
    scene.append({"name": "Characters", "children": [
        {"name": "Surroundings", "template": "_scenery/Surroundings"},
        {"name": "Course", "children": [{"name": "Chunk%d" % (i + 1), "template": "StageChunk", "position": [0, 0, 20 * i]}
                                        for i in range(3)]}] + rows})
    return scene


def main(args):
    check = "--check" in args
    files = [(os.path.join("resources", "_characters", name + ".json"), build_tree(name, look()))
             for name, look in CHARACTERS.items()]
    files.append((os.path.join("scenes", "Characters.json"), showroom()))
    stale = [relative for relative, value in files if not write(relative, value, check)]
    for relative in stale:
        print("assets/%s differs from what tools/characters/make_characters.py writes" % relative)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
