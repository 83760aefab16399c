#!/usr/bin/env python3
"""arenagen: writes the Arena, the kit's playable scene, and the files it uses.

The Arena is a walled field of grass seen from above and behind the character: the character
starts at the near end and walks to the flag at the far end, past two lava pools (fail zones), a
steep tagged face and the same face untagged, the healing step "Step3", a turret that watches
it, a wisp that flies at it, a running and a flying dragon, a cart on a one-way route, a patrol
on a closed route, a spawner releasing waves of slimes and a ceiling crane overhead.

Written: assets/scenes/Arena.json, assets/prefabs/arena/*.json, assets/animators/{Hero,Dragon,
Slime}.json, assets/materials/arena_*.json.

    python3 tools/arenagen/arenagen.py            # rewrite the files
    python3 tools/arenagen/arenagen.py --check    # exit 1 if a file is not what this script gives

Run it from the repository root. Python 3 standard library only.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets")

MIXER = "audio/Main.mixer.json"
WIDTH, LENGTH = 18, 40  # the field, world units along x and z
START = [0, 0, -16]     # the character's start, far from every enemy


# ---- helpers ------------------------------------------------------------------------------

def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = pos
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def mesh(kind, material, shadow=True):
    return comp("MeshRenderer", mesh="builtin:" + kind, materials=["materials/arena_%s.json" % material], castShadow=shadow)


def shape(name, kind, material, pos, scale, rot=None, shadow=True, children=None):
    return obj(name, pos, rot, scale, [mesh(kind, material, shadow)], children)


def rect(anchor_min, anchor_max, pos, size):
    return comp("RectTransform", anchorMin=anchor_min, anchorMax=anchor_max, anchoredPosition=pos, sizeDelta=size)


def text(name, words, size, color, anchor_min=(0, 0), anchor_max=(1, 1), pos=(0, 0), box=(0, 0), bold=True):
    return obj(name, comps=[rect(list(anchor_min), list(anchor_max), list(pos), list(box)),
                            comp("Text", text=words, fontSize=size, color=color, bold=bold, raycastTarget=False)])


def button(name, label, color, pos, size, calls, anchor=(0.5, 0)):
    return obj(name, comps=[rect(list(anchor), list(anchor), list(pos), list(size)),
                            comp("Image", color=color, cornerRadius=min(size) / 2.8),
                            comp("Button", onClick=calls)],
               children=[text("Label", label, 40, [1, 1, 1, 1])])


def call(op, target="/GameManager", type_="gameManager"):
    return {"target": target, "type": type_, "op": op}


def panel(name, title, subtitle, buttons):
    return obj(name, active=False, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), comp("Image", color=[0.07, 0.09, 0.06, 0.55])],
               children=[obj("Card", comps=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [620, 520]),
                                            comp("Image", color=[0.99, 0.97, 0.9, 1], cornerRadius=44)],
                             children=[text("Title", title, 58, [0.2, 0.3, 0.16, 1], (0, 1), (1, 1), (0, -90), (-40, 90)),
                                       text("Subtitle", subtitle, 32, [0.38, 0.42, 0.32, 1], (0, 1), (1, 1), (0, -165), (-60, 60),
                                            bold=False)] + buttons)])


def material(name, color, rim=0.3, gloss=0.3, emission=None, shader="lit"):
    m = {"shader": shader, "color": color, "floats": {"_Rim": rim, "_Gloss": gloss}}
    if emission:
        m["colors"] = {"_EmissionColor": emission}
    return name, m


# ---- materials ----------------------------------------------------------------------------

MATERIALS = dict([
    material("grass", [0.42, 0.68, 0.36, 1], rim=0.15, gloss=0.05),
    material("grass_dark", [0.33, 0.56, 0.3, 1], rim=0.15, gloss=0.05),
    material("stone", [0.72, 0.68, 0.6, 1], rim=0.25, gloss=0.1),
    material("stone_dark", [0.5, 0.47, 0.44, 1], rim=0.25, gloss=0.1),
    material("cliff", [0.62, 0.5, 0.38, 1], rim=0.25, gloss=0.1),
    material("lava", [0.92, 0.22, 0.06, 1], rim=0.3, gloss=0.7, emission=[0.25, 0.04, 0.0, 1]),
    material("hero", [0.22, 0.52, 0.9, 1], rim=0.45, gloss=0.45),
    material("skin", [1.0, 0.82, 0.66, 1], rim=0.4, gloss=0.3),
    material("boot", [0.3, 0.22, 0.18, 1], rim=0.3, gloss=0.3),
    material("dragon_green", [0.3, 0.66, 0.34, 1], rim=0.45, gloss=0.5),
    material("dragon_red", [0.86, 0.24, 0.2, 1], rim=0.45, gloss=0.5),
    material("wing", [0.98, 0.78, 0.3, 1], rim=0.4, gloss=0.3),
    material("eye", [1, 1, 0.85, 1], rim=0.2, gloss=0.8, emission=[0.5, 0.5, 0.3, 1]),
    material("slime", [0.62, 0.38, 0.86, 1], rim=0.6, gloss=0.8),
    material("gold", [1.0, 0.8, 0.25, 1], rim=0.5, gloss=0.8, emission=[0.2, 0.14, 0.0, 1]),
    material("flag", [0.95, 0.3, 0.35, 1], rim=0.3, gloss=0.2),
    material("steel", [0.55, 0.6, 0.68, 1], rim=0.5, gloss=0.7),
    material("crate", [0.78, 0.56, 0.32, 1], rim=0.3, gloss=0.2),
    material("turret", [0.36, 0.4, 0.5, 1], rim=0.5, gloss=0.6),
    material("wisp", [0.6, 0.95, 1.0, 1], rim=0.8, gloss=0.9, emission=[0.3, 0.6, 0.7, 1]),
    material("marker", [1.0, 1.0, 1.0, 1], rim=0.3, gloss=0.1),
    material("heal", [0.4, 1.0, 0.55, 1], rim=0.8, gloss=0.5, emission=[0.2, 0.6, 0.3, 1]),
])


# ---- animators ----------------------------------------------------------------------------

def clip(length, tracks, loop=True):
    return {"length": length, "loop": loop, "tracks": tracks}


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": v} for t, v in keys]}


def swing(path, prop, a, b, length):
    return track(path, prop, [(0, a), (length / 2, b), (length, a)])


HERO = {
    "layers": [{"name": "Base", "defaultState": "Idle", "ikPass": True, "states": [
        {"name": "Idle", "clip": clip(1.2, [
            swing("Body", "localPosition", [0, 1.0, 0], [0, 1.06, 0], 1.2),
            swing("Targets/LeftHand", "localPosition", [-0.55, 1.0, 0.05], [-0.6, 1.1, 0.2], 1.2),
            swing("Targets/RightHand", "localPosition", [0.55, 1.0, 0.05], [0.6, 1.1, -0.1], 1.2),
            swing("Targets/LeftFoot", "localPosition", [-0.22, 0.12, 0.1], [-0.22, 0.14, -0.1], 1.2),
            swing("Targets/RightFoot", "localPosition", [0.22, 0.12, -0.1], [0.22, 0.14, 0.1], 1.2)])}]}]}


def dragon_states(with_flight):
    wings = [swing("WingL", "localEulerAngles", [0, 0, 20], [0, 0, -35], 0.5),
             swing("WingR", "localEulerAngles", [0, 0, -20], [0, 0, 35], 0.5)]
    glide = [swing("WingL", "localEulerAngles", [0, 0, 5], [0, 0, -10], 1.0),
             swing("WingR", "localEulerAngles", [0, 0, -5], [0, 0, 10], 1.0)]
    run = [swing("Body", "localPosition", [0, 0.9, 0], [0, 1.05, 0], 0.35),
           swing("Head", "localEulerAngles", [8, 0, 0], [-4, 0, 0], 0.35)]
    states = [{"name": "Idle", "clip": clip(1.6, [swing("Body", "localPosition", [0, 0.9, 0], [0, 0.95, 0], 1.6)])},
              {"name": "Run", "clip": clip(0.35, run)},
              {"name": "Basic Attack", "clip": clip(0.6, [swing("Head", "localEulerAngles", [0, 0, 0], [30, 0, 0], 0.6)]),
               "hooks": [{"type": "Stealth"}]}]
    if with_flight:
        states += [{"name": "Fly Forward", "clip": clip(0.5, wings)},
                   {"name": "Land", "clip": clip(1.0, glide)},
                   {"name": "Flame Attack", "clip": clip(0.8, [swing("Head", "localEulerAngles", [-10, 0, 0], [10, 0, 0], 0.8)])}]
    return states


DRAGON = {"parameters": [{"name": "StealthAttack", "type": "bool", "default": True}],
          "layers": [{"name": "Base", "defaultState": "Idle", "states": dragon_states(True)}]}

SLIME = {"parameters": [{"name": "StealthAttack", "type": "bool", "default": True}],
         "layers": [{"name": "Base", "defaultState": "Run", "states": [
             {"name": "Run", "clip": clip(0.5, [track("Body", "localScale", [(0, [1, 1, 1]), (0.25, [1.2, 0.75, 1.2]), (0.5, [1, 1, 1])])])},
             {"name": "Basic Attack", "clip": clip(0.4, [track("Body", "localScale", [(0, [1, 1, 1]), (0.2, [0.85, 1.3, 0.85]), (0.4, [1, 1, 1])])]),
              "hooks": [{"type": "Stealth"}]}]}]}


# ---- templates ----------------------------------------------------------------------------

def fire(name="Flame"):
    return obj(name, [0, 1.2, 1.9], [90, 0, 0], comps=[comp(
        "ParticleSystem", playOnEnable=True, looping=True, duration=1, emissionRate=70, maxParticles=160, lifetime=0.55,
        startSpeed=7, startSize=0.35, endSize=2.4, randomness=0.35, spreadAngle=14, gravity=-0.15, drag=0.5,
        shape="SoftDisc", colors=[[1, 0.85, 0.3, 1], [1, 0.5, 0.1, 1], [0.95, 0.25, 0.08, 1]])])


def dragon_body(skin, size):
    s = size
    return [
        shape("Body", "box", skin, [0, 0.9 * s, 0], [1.3 * s, 0.9 * s, 2.2 * s]),
        shape("Belly", "box", "wing", [0, 0.62 * s, 0.1 * s], [1.0 * s, 0.3 * s, 1.7 * s]),
        obj("Head", [0, 1.35 * s, 1.25 * s], children=[
            shape("Skull", "box", skin, [0, 0.05 * s, 0.3 * s], [0.8 * s, 0.7 * s, 0.9 * s]),
            shape("Snout", "box", skin, [0, -0.1 * s, 0.85 * s], [0.55 * s, 0.4 * s, 0.55 * s]),
            shape("EyeL", "sphere", "eye", [-0.3 * s, 0.2 * s, 0.6 * s], [0.18 * s] * 3, shadow=False),
            shape("EyeR", "sphere", "eye", [0.3 * s, 0.2 * s, 0.6 * s], [0.18 * s] * 3, shadow=False),
            shape("HornL", "box", "wing", [-0.25 * s, 0.5 * s, 0.1 * s], [0.12 * s, 0.4 * s, 0.12 * s], [-25, 0, 0]),
            shape("HornR", "box", "wing", [0.25 * s, 0.5 * s, 0.1 * s], [0.12 * s, 0.4 * s, 0.12 * s], [-25, 0, 0])]),
        shape("Tail", "box", skin, [0, 0.8 * s, -1.5 * s], [0.4 * s, 0.35 * s, 1.4 * s], [-10, 0, 0]),
        obj("WingL", [-0.6 * s, 1.25 * s, 0], children=[shape("Membrane", "box", "wing", [-1.1 * s, 0, 0], [2.2 * s, 0.08 * s, 1.3 * s])]),
        obj("WingR", [0.6 * s, 1.25 * s, 0], children=[shape("Membrane", "box", "wing", [1.1 * s, 0, 0], [2.2 * s, 0.08 * s, 1.3 * s])]),
        shape("LegFL", "box", skin, [-0.45 * s, 0.3 * s, 0.6 * s], [0.3 * s, 0.6 * s, 0.3 * s]),
        shape("LegFR", "box", skin, [0.45 * s, 0.3 * s, 0.6 * s], [0.3 * s, 0.6 * s, 0.3 * s]),
        shape("LegBL", "box", skin, [-0.45 * s, 0.3 * s, -0.6 * s], [0.3 * s, 0.6 * s, 0.3 * s]),
        shape("LegBR", "box", skin, [0.45 * s, 0.3 * s, -0.6 * s], [0.3 * s, 0.6 * s, 0.3 * s]),
    ]


SLIME_PREFAB = {"root": obj("Slime", tag="Enemy", comps=[
    comp("Animator", controller="animators/Slime.json"),
    comp("NavAgent", speed=2.5, acceleration=10, angularSpeed=540, stoppingDistance=0.6, radius=0.4),
    comp("DragonAI", CanFLy=False, curTarget="/Player"),
    comp("AILookUpdated", TargetTag=["Player"], Distance=30),
    comp("SphereCollider", isTrigger=True, radius=0.6, center=[0, 0.5, 0]),
    comp("SquashOnTouch", puff="prefabs/arena/Puff.json")],
    children=[obj("Body", children=[shape("Blob", "sphere", "slime", [0, 0.45, 0], [0.95, 0.8, 0.95]),
                                    shape("EyeL", "sphere", "eye", [-0.18, 0.6, 0.38], [0.16] * 3, shadow=False),
                                    shape("EyeR", "sphere", "eye", [0.18, 0.6, 0.38], [0.16] * 3, shadow=False)])])}

PUFF_PREFAB = {"root": obj("Puff", comps=[comp(
    "ParticleSystem", playOnEnable=True, looping=False, duration=0.3, burstCount=24, emissionRate=0, maxParticles=30,
    lifetime=0.6, startSpeed=3, startSize=0.3, endSize=1.6, randomness=0.4, spreadAngle=180, gravity=0.2, drag=1,
    shape="SoftDisc", colors=[[0.75, 0.55, 0.95, 1], [0.95, 0.9, 1, 1]])])}

HEAL_PREFAB = {"root": obj("HealFX", [0, 0.2, 0], comps=[comp(
    "ParticleSystem", playOnEnable=True, looping=True, duration=0.5, emissionRate=30, maxParticles=60, lifetime=0.9,
    startSpeed=1.2, startSize=0.18, endSize=0.4, randomness=0.4, spreadAngle=40, emitRadius=0.5, gravity=-0.15,
    shape="SoftDisc", colors=[[0.45, 1, 0.55, 1], [0.85, 1, 0.6, 1]])],
    children=[shape("Ring", "cylinder", "heal", [0, -0.1, 0], [1.3, 0.04, 1.3], shadow=False)])}


# ---- the scene ----------------------------------------------------------------------------

# A running jump lifts the character's feet about 1.7 above the ground (and 3 from the top of the
# steep faces), well over the 1.2 of the walls one sees: each wall's collider stands BORDER_CLEAR
# high, so the character stays inside however it jumps.
BORDER_SEEN, BORDER_CLEAR = 1.2, 8.0


def border():
    hw, hl = WIDTH / 2, LENGTH / 2
    # The collider in the wall's local units (the object is scaled by its size), from the ground up.
    clear = [1, round(BORDER_CLEAR / BORDER_SEEN, 4), 1]
    centre = [0, round((BORDER_CLEAR / 2 - BORDER_SEEN / 2) / BORDER_SEEN, 4), 0]
    walls = []
    for name, pos, size in [("North", [0, BORDER_SEEN / 2, hl + 0.5], [WIDTH + 2, BORDER_SEEN, 1]),
                            ("South", [0, BORDER_SEEN / 2, -hl - 0.5], [WIDTH + 2, BORDER_SEEN, 1]),
                            ("West", [-hw - 0.5, BORDER_SEEN / 2, 0], [1, BORDER_SEEN, LENGTH]),
                            ("East", [hw + 0.5, BORDER_SEEN / 2, 0], [1, BORDER_SEEN, LENGTH])]:
        walls.append(obj(name, pos, scale=size, tag="Wall", comps=[
            mesh("box", "stone"), comp("BoxCollider", size=clear, center=centre), comp("NavObstacle")]))
    return obj("Border", children=walls)


def abyss():
    # Should anything ever carry the character off the field, the fall ends in a fail zone (Retry
    # starts over) instead of going on for ever.
    return obj("Abyss", [0, -12, 0], tag="Fail", comps=[
        comp("BoxCollider", isTrigger=True, size=[WIDTH + 60, 4, LENGTH + 60])])


def steep_face(name, x, tag, mirror):
    # A 70-degree face rising away from the field, its foot at |x| = 6.
    a = math.radians(70)
    sign = -1 if mirror else 1
    cx = sign * (6 + 0.5 * math.sin(a))
    return obj(name, [round(cx, 3), round(-0.5 * math.cos(a), 3), -7], [0, 0, 70 * sign], [6, 1, 5], tag=tag, comps=[
        mesh("box", "cliff" if tag == "Wall" else "stone_dark"), comp("BoxCollider")])


def lava(name, pos, size):
    return obj(name, pos, tag="Fail", comps=[comp("BoxCollider", isTrigger=True, size=[size[0], 2, size[1]], center=[0, 1, 0])],
               children=[shape("Pool", "box", "lava", [0, 0.03, 0], [size[0], 0.06, size[1]], shadow=False),
                         shape("Rim", "box", "stone_dark", [0, 0.01, 0], [size[0] + 0.6, 0.04, size[1] + 0.6], shadow=False)])


def hero():
    limb = lambda n, kind, mat, p, s: shape(n, kind, mat, p, s)
    return obj("Player", START, tag="Player", comps=[
        comp("CharacterController", center=[0, 1, 0], radius=0.45, height=2, slopeLimit=45, stepOffset=0.3),
        comp("Controller", healFX="prefabs/arena/HealFX.json"),
        comp("FailCheck"),
        comp("Animator", controller="animators/Hero.json"),
        comp("IKControl", ikActive=True, player="/Player", IKPoints={
            "leftHand": "/Player/Targets/LeftHand", "rightHand": "/Player/Targets/RightHand",
            "leftFoot": "/Player/Targets/LeftFoot", "rightFoot": "/Player/Targets/RightFoot"}),
        comp("IKLimbs", leftHand="/Player/LeftHand", rightHand="/Player/RightHand",
             leftFoot="/Player/LeftFoot", rightFoot="/Player/RightFoot")],
        children=[
            obj("Body", [0, 1.0, 0], children=[
                shape("Torso", "cylinder", "hero", [0, 0, 0], [0.75, 0.55, 0.6]),
                shape("Head", "sphere", "skin", [0, 0.85, 0], [0.62, 0.62, 0.62]),
                shape("Cap", "sphere", "hero", [0, 1.05, -0.02], [0.64, 0.36, 0.64]),
                shape("Visor", "box", "hero", [0, 0.95, 0.3], [0.5, 0.06, 0.3]),
                shape("EyeL", "sphere", "boot", [-0.12, 0.88, 0.28], [0.08] * 3, shadow=False),
                shape("EyeR", "sphere", "boot", [0.12, 0.88, 0.28], [0.08] * 3, shadow=False)]),
            obj("Targets", children=[obj("LeftHand", [-0.55, 1.0, 0.05]), obj("RightHand", [0.55, 1.0, 0.05]),
                                     obj("LeftFoot", [-0.22, 0.12, 0]), obj("RightFoot", [0.22, 0.12, 0])]),
            limb("LeftHand", "sphere", "skin", [-0.55, 1.0, 0.05], [0.24] * 3),
            limb("RightHand", "sphere", "skin", [0.55, 1.0, 0.05], [0.24] * 3),
            limb("LeftFoot", "box", "boot", [-0.22, 0.12, 0], [0.26, 0.22, 0.4]),
            limb("RightFoot", "box", "boot", [0.22, 0.12, 0], [0.26, 0.22, 0.4]),
            obj("FXPos", [0, 0, 0])])


def dragon(name, pos, flying):
    skin = "dragon_red" if flying else "dragon_green"
    comps = [comp("Animator", controller="animators/Dragon.json"),
             comp("NavAgent", speed=3.5, acceleration=6, angularSpeed=300, stoppingDistance=3.5, radius=0.7,
                  baseOffset=8 if flying else 0),
             comp("DragonAI", CanFLy=flying, curTarget="/Player", Flame="/%s/Flame" % name)]
    if flying:
        comps.append(comp("DragonAltitude", target="/Player", cruiseHeight=8, cruiseDistance=16, groundDistance=6,
                          climbRate=2.5))
    return obj(name, pos, [0, 180, 0], comps=comps, children=dragon_body(skin, 0.9) + [fire()])


def crane():
    # Two fixed girders along the field, a rail across them and a magnet hanging from the rail.
    hw = WIDTH / 2
    return obj("Crane", [0, 9, 4], comps=[comp("CeilingCraneController", SlidingRail="/Crane/Rail", Magent="/Crane/Rail/Magnet",
                                                  xMinLimit_SlidingRail=-2, xMaxLimit_SlidingRail=2,
                                                  xMinLimit_Magent=-7, xMaxLimit_Magent=7)],
               children=[shape("GirderW", "box", "steel", [-hw + 1, 0.4, 0], [0.5, 0.5, 12]),
                         shape("GirderE", "box", "steel", [hw - 1, 0.4, 0], [0.5, 0.5, 12])] +
                        [shape("Pillar%d" % i, "box", "stone_dark", [x, -4.3, z], [0.5, 9.4, 0.5])
                         for i, (x, z) in enumerate([(-hw + 1, -5.75), (hw - 1, -5.75), (-hw + 1, 5.75), (hw - 1, 5.75)])] + [
                         obj("Rail", [0, 0, 0], children=[
                             shape("Beam", "box", "gold", [0, 0, 0], [WIDTH - 1.5, 0.4, 0.6]),
                             obj("Magnet", [3, -0.3, 0], children=[
                                 shape("Trolley", "box", "steel", [0, 0, 0], [1, 0.4, 0.9]),
                                 shape("Cable", "cylinder", "stone_dark", [0, -1.3, 0], [0.08, 1.2, 0.08], shadow=False),
                                 shape("Plate", "cylinder", "steel", [0, -2.6, 0], [1.3, 0.18, 1.3]),
                                 obj("Eye", [0, -2.9, 0], comps=[comp("SmoothLookAt", target="/Player")],
                                     children=[shape("Lens", "sphere", "eye", [0, 0, 0.2], [0.35] * 3, shadow=False)])])])])


def canvas():
    hud = obj("Hud", comps=[rect([0, 0], [1, 1], [0, 0], [0, 0])], children=[
        obj("Stick", comps=[rect([0, 0], [0, 0], [170, 190], [240, 240]), comp("Image", color=[1, 1, 1, 0.28], cornerRadius=120),
                            comp("TouchStick", knob="/Canvas/Hud/Stick/Knob")],
            children=[obj("Knob", comps=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [110, 110]),
                                         comp("Image", color=[1, 1, 1, 0.85], cornerRadius=55, raycastTarget=False)])]),
        obj("Jump", comps=[rect([1, 0], [1, 0], [-160, 190], [190, 190]), comp("Image", color=[1.0, 0.62, 0.22, 0.92], cornerRadius=95),
                           comp("TouchButton", button="Jump")],
            children=[text("Label", "Jump", 42, [1, 1, 1, 1])]),
        obj("PauseButton", comps=[rect([1, 1], [1, 1], [-80, -80], [100, 100]), comp("Image", color=[1, 1, 1, 0.85], cornerRadius=50),
                                  comp("Button", onClick=[call("Pause")])],
            children=[text("Label", "II", 40, [0.3, 0.36, 0.26, 1])]),
        obj("Objective", comps=[rect([0.5, 1], [0.5, 1], [0, -80], [470, 84]), comp("Image", color=[0.99, 0.97, 0.9, 0.9], cornerRadius=40)],
            children=[text("Label", "Reach the flag!", 36, [0.24, 0.34, 0.2, 1])]),
    ])
    return obj("Canvas", comps=[comp("Canvas")], children=[
        hud,
        panel("PausePanel", "Paused", "The dragons wait for you", [
            button("ResumeButton", "Resume", [0.33, 0.7, 0.4, 1], (0, 205), (380, 105), [call("Resume")]),
            button("MenuButton", "Menu", [1.0, 0.55, 0.22, 1], (0, 80), (380, 105), [call("Menu")])]),
        panel("CompletePanel", "Arena cleared!", "You reached the flag", [
            button("AgainButton", "Play again", [0.33, 0.7, 0.4, 1], (0, 205), (380, 105), [call("Next")]),
            button("MenuButton", "Menu", [1.0, 0.55, 0.22, 1], (0, 80), (380, 105), [call("Menu")])]),
        panel("LastCompletePanel", "Arena cleared!", "You reached the flag", [
            button("MenuButton", "Menu", [1.0, 0.55, 0.22, 1], (0, 80), (380, 105), [call("Menu")])]),
        panel("FailPanel", "Too hot!", "Keep out of the lava", [
            button("RetryButton", "Retry", [0.33, 0.7, 0.4, 1], (0, 205), (380, 105), [call("Retry")]),
            button("MenuButton", "Menu", [1.0, 0.55, 0.22, 1], (0, 80), (380, 105), [call("Menu")])]),
        obj("Loading", active=False, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), comp("Image", color=[0.2, 0.3, 0.18, 1])],
            children=[text("Label", "Loading...", 52, [1, 1, 1, 1])]),
    ])


def scene():
    hw, hl = WIDTH / 2, LENGTH / 2
    stripes = [shape("Stripe%d" % i, "box", "grass_dark", [0, 0.005, -hl + 2 + 4 * i], [WIDTH, 0.01, 2], shadow=False)
               for i in range(10)]
    waypoints = [obj("Point%d" % i, p, comps=[mesh("cylinder", "marker", False)], scale=[0.35, 0.03, 0.35])
                 for i, p in enumerate([[-7, 0, 2], [-4, 0, 9], [-1, 0, 11]])]
    patrol = [obj("Corner%d" % i, p) for i, p in enumerate([[3, 0, -3], [7, 0, -3], [7, 0, 3], [3, 0, 3]])]
    spawn = [obj("Spawn%d" % i, p, comps=[mesh("cylinder", "slime", False)], scale=[1.2, 0.04, 1.2])
             for i, p in enumerate([[-5, 0, 12], [0, 0, 7], [5, 0, 12]])]
    objects = [
        # A chase camera that keeps its height and heading and trails the character along the field.
        obj("Main Camera", [0, 17, START[2] - 15], [42, 0, 0], tag="MainCamera",
            comps=[comp("Camera", fieldOfView=52, backgroundColor=[0.62, 0.82, 0.95, 1], farClip=200),
                   comp("CameraFollowScript", target="/Player", distance=15, height=17, rotationDamping=0,
                        heightDamping=0, changeAngle=3)]),
        obj("Environment", comps=[comp("SceneEnvironment", skyMaterial="materials/sky_mint.json", ambientColor=[0.55, 0.58, 0.5, 1],
                                       shadowStrength=0.45, shadowsOnGround=True, groundHeight=0,
                                       fogColor=[0.75, 0.88, 0.92, 1], fogStart=45, fogEnd=90)]),
        obj("Sun", rot=[55, -35, 0], comps=[comp("Light", color=[1, 0.96, 0.88, 1], intensity=1.1)]),
        obj("Audio", children=[
            obj("Music", comps=[comp("AudioSource", clip="builtin:music_level", mixer=MIXER, group="Music", volume=0.6, loop=True,
                                     playOnCreate=True)]),
            obj("Click", comps=[comp("AudioSource", clip="builtin:click", mixer=MIXER, group="Sounds")]),
            obj("Win", comps=[comp("AudioSource", clip="builtin:win", mixer=MIXER, group="Sounds")]),
            obj("Fail", comps=[comp("AudioSource", clip="builtin:fail", mixer=MIXER, group="Sounds")])]),
        obj("GameManager", comps=[comp("gameManager", WritesProgress=False, IsGameStart=True, BgmSFX="/Audio/Music", BtnSFX="/Audio/Click",
                                       LevelWinSFx="/Audio/Win", LevelFail="/Audio/Fail", Loading="/Canvas/Loading",
                                       Dialogs=["/Canvas/PausePanel", "/Canvas/CompletePanel", "/Canvas/LastCompletePanel",
                                                "/Canvas/FailPanel", "/Canvas/PausePanel"])]),
        obj("Field", [0, -0.5, 0], tag="Ground", comps=[comp("BoxCollider", size=[WIDTH, 1, LENGTH]),
                                                        comp("NavSurface", size=[WIDTH, 1, LENGTH])],
            children=[shape("Turf", "box", "grass", [0, 0, 0], [WIDTH, 1, LENGTH], shadow=False)] +
            [dict(s, position=[s["position"][0], 0.5 + s["position"][1], s["position"][2]]) for s in stripes]),
        border(),
        abyss(),
        steep_face("SteepWall", -1, "Wall", True),
        steep_face("SteepRock", 1, None, False),
        obj("Step3", [3, 0.5, -11], [0, 0, 0], [1.6, 1, 1.6], tag="Wall", comps=[mesh("box", "crate"), comp("BoxCollider")],
            children=[shape("Cross", "box", "heal", [0, 0.51, 0], [0.6, 0.02, 0.2], shadow=False),
                      shape("Bar", "box", "heal", [0, 0.51, 0], [0.2, 0.02, 0.6], shadow=False)]),
        lava("LavaWest", [-4, 0, -1], [4, 3]),
        lava("LavaEast", [3.5, 0, 8], [3, 2.5]),
        obj("Goal", [0, 0, 17], comps=[comp("BoxCollider", isTrigger=True, size=[4, 3, 3], center=[0, 1.5, 0]),
                                       comp("CheckTriggers", WinFx="/Goal/WinFx")],
            children=[shape("Pad", "cylinder", "gold", [0, 0.05, 0], [3.4, 0.1, 3.4], shadow=False),
                      shape("Pole", "cylinder", "steel", [1.2, 1.6, 0], [0.12, 1.6, 0.12]),
                      shape("Flag", "box", "flag", [0.55, 2.8, 0], [1.2, 0.7, 0.06]),
                      obj("WinFx", [0, 0.5, 0], active=False, comps=[comp(
                          "ParticleSystem", playOnEnable=True, looping=True, duration=3, emissionRate=40, maxParticles=160,
                          lifetime=2.5, startSpeed=5, startSize=0.16, endSize=0.8, randomness=0.4, spreadAngle=35,
                          gravity=0.3, drag=0.3, spin=220, shape="Square",
                          colors=[[1, 0.55, 0.22, 1], [0.22, 0.68, 0.66, 1], [0.93, 0.38, 0.33, 1], [1, 0.85, 0.22, 1]])])]),
        hero(),
        obj("Turret", [-6.5, 0, 13], comps=[comp("AILookUpdated", TargetTag=["Player"], Distance=16), comp("RayCast", Range=6)],
            children=[shape("Base", "cylinder", "stone_dark", [0, 0.4, 0], [1.2, 0.4, 1.2]),
                      shape("Dome", "sphere", "turret", [0, 1.1, 0], [1.1, 0.9, 1.1]),
                      shape("Barrel", "box", "turret", [0, 1.15, 0.8], [0.25, 0.25, 1.0]),
                      shape("Lens", "sphere", "eye", [0, 1.35, 0.45], [0.25] * 3, shadow=False)]),
        obj("Wisp", [6, 4, 15], comps=[comp("FlyAI", attackerTag=["Player"], range=3, speed=0.5)],
            children=[shape("Glow", "sphere", "wisp", [0, 0, 0], [0.6] * 3, shadow=False),
                      obj("Sparkle", comps=[comp("ParticleSystem", looping=True, duration=1, emissionRate=14, maxParticles=40,
                                                 lifetime=0.8, startSpeed=0.4, startSize=0.12, endSize=0.2, spreadAngle=180,
                                                 gravity=-0.05, shape="SoftDisc", colors=[[0.7, 1, 1, 1], [1, 1, 1, 1]])])]),
        dragon("RunningDragon", [-4, 0, 15], False),
        dragon("FlyingDragon", [4, 0, 18], True),
        obj("Route", children=waypoints),
        obj("Cart", [-7, 0, -4], comps=[comp("moveToPoint", WayPoint=["/Route/Point0", "/Route/Point1", "/Route/Point2"],
                                             Stop=0.8, speed=2.5)],
            children=[shape("Bed", "box", "crate", [0, 0.55, 0], [1.1, 0.6, 1.5]),
                      shape("WheelL", "cylinder", "boot", [-0.6, 0.28, 0], [0.5, 0.1, 0.5], [0, 0, 90]),
                      shape("WheelR", "cylinder", "boot", [0.6, 0.28, 0], [0.5, 0.1, 0.5], [0, 0, 90])]),
        obj("PatrolRoute", children=patrol),
        obj("Patrol", [3, 0, -3], comps=[comp("WayPoints", wayPointsRoot="/PatrolRoute", Stop=0.4, speed=3)],
            children=[shape("Shell", "sphere", "gold", [0, 0.45, 0], [0.9, 0.7, 0.9]),
                      shape("Nose", "box", "boot", [0, 0.5, 0.45], [0.2, 0.2, 0.3])]),
        obj("SpawnPoints", children=spawn),
        obj("Waves", comps=[comp("WaveSpawner", SpawnPointContainer="/SpawnPoints", timeBetweenWaves=5, waves=[
            {"name": "First", "enemy": ["prefabs/arena/Slime.json"], "count": 3, "rate": 0.5},
            {"name": "Second", "enemy": ["prefabs/arena/Slime.json"], "count": 4, "rate": 0.5},
            {"name": "Third", "enemy": ["prefabs/arena/Slime.json"], "count": 5, "rate": 0.5}])]),
        crane(),
        canvas(),
    ]
    return {"name": "Arena", "objects": objects}


# ---- writing ------------------------------------------------------------------------------

def files():
    out = {"scenes/Arena.json": scene(),
           "prefabs/arena/Slime.json": SLIME_PREFAB,
           "prefabs/arena/Puff.json": PUFF_PREFAB,
           "prefabs/arena/HealFX.json": HEAL_PREFAB,
           "animators/Hero.json": HERO,
           "animators/Dragon.json": DRAGON,
           "animators/Slime.json": SLIME}
    for name, m in MATERIALS.items():
        out["materials/arena_%s.json" % name] = m
    return {path: json.dumps(data, indent=1) + "\n" for path, data in out.items()}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for rel, text_ in files().items():
        path = os.path.join(ASSETS, rel)
        if check:
            try:
                with open(path) as f:
                    if f.read() != text_:
                        stale.append(rel)
            except OSError:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text_)
    if stale:
        print("arenagen: not what the script gives: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
