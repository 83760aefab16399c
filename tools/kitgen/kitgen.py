#!/usr/bin/env python3
# kitgen: writes assets/scenes/Kit.json, the showroom of the scene behaviours (docs/behaviours.md).
# The scene is data; edit this script and run it again (python3 tools/kitgen/kitgen.py > assets/scenes/Kit.json).
import json

def mesh(mesh, mat, shadow=False):
    f = {"mesh": mesh, "materials": [mat]}
    if shadow: f["castShadow"] = True
    return {"type": "MeshRenderer", "fields": f}

def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None):
    o = {"name": name}
    if tag: o["tag"] = tag
    if active is not None: o["active"] = active
    if pos: o["position"] = pos
    if rot: o["rotation"] = rot
    if scale: o["scale"] = scale
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

def rect(pos, size, amin=None, amax=None, pivot=None):
    f = {"anchoredPosition": pos, "sizeDelta": size}
    if amin: f["anchorMin"] = amin
    if amax: f["anchorMax"] = amax
    if pivot: f["pivot"] = pivot
    return {"type": "RectTransform", "fields": f}

def image(color, radius=0, raycast=True):
    f = {"color": color, "cornerRadius": radius}
    if not raycast: f["raycastTarget"] = False
    return {"type": "Image", "fields": f}

def text(t, size, color, bold=True, name="Label", pos=None, sz=None):
    r = rect(pos or [0, 0], sz or [0, 0], None if pos else [0, 0], None if pos else [1, 1])
    return obj(name, comps=[r, {"type": "Text", "fields": {"text": t, "fontSize": size, "color": color, "bold": bold,
                                                            "raycastTarget": False}}])

def button(name, label, pos, size, color, onclick, font=44):
    h = size[1]
    return obj(name, comps=[rect(pos, size), image(color, h / 2), {"type": "Button", "fields": {"onClick": onclick}}],
               children=[obj("Shine", comps=[rect([0, h * 0.18], [size[0] * 0.85, h * 0.42]),
                                             image([1, 1, 1, 0.18], h * 0.21, False)]),
                         text(label, font, [1, 1, 1, 1])])

WHITE = [1, 1, 1, 1]
INK = [0.3, 0.2, 0.14, 1]

objects = []

# ---- surroundings --------------------------------------------------------------------------
objects.append(obj("Environment", comps=[{"type": "SceneEnvironment", "fields": {
    "skyMaterial": "materials/kit_sky.json", "ambientColor": [0.56, 0.52, 0.5, 1], "shadowStrength": 0.4,
    "shadowsOnGround": True, "groundHeight": 0, "fogColor": [0.88, 0.96, 0.9, 1], "fogStart": 22, "fogEnd": 48}},
    {"type": "SkyRotation", "fields": {"offsetSpeed": 3}}]))
objects.append(obj("Sun", rot=[52, -30, 0], comps=[{"type": "Light", "fields": {"color": [1, 0.95, 0.87, 1], "intensity": 1.0}}]))
objects.append(obj("Time", comps=[{"type": "AutoTimeScale", "fields": {"TimeScale": 1}}], children=[
    obj("Freeze", active=False, comps=[{"type": "AutoTimeScale", "fields": {"TimeScale": 0}}]),
    obj("Resume", active=False, comps=[{"type": "AutoTimeScale", "fields": {"TimeScale": 1}}]),
]))
objects.append(obj("Floor", scale=[5, 1, 8], pos=[0, 0, 3], comps=[
    mesh("builtin:plane", "materials/kit_floor.json"), {"type": "BoxCollider", "fields": {"size": [2, 0.02, 2]}}]))
objects.append(obj("Rug", pos=[0, 0.02, -2.2], scale=[0.62, 1, 0.14], comps=[mesh("builtin:plane", "materials/wood_table.json")]))

# ---- pickup row ----------------------------------------------------------------------------
def pedestal(name, x, top):
    return obj(name, pos=[x, 0, -2.2], children=[
        obj("Stand", pos=[0, 0.3, 0], scale=[0.8, 0.6, 0.8], comps=[mesh("builtin:cylinder", "materials/store_pedestal.json", True)]),
        top])

spin = lambda speed=1.0: {"type": "AnimationScript", "fields": {
    "isAnimated": True, "isRotating": True, "isFloating": True, "rotationAngle": [0, 90, 0], "rotationSpeed": speed,
    "floatSpeed": 0.004, "floatRate": 0.8}}
objects.append(obj("Pickups", children=[
    pedestal("Spinner", -2.6, obj("Gift", pos=[0, 1.05, 0], scale=[0.55, 0.55, 0.55], comps=[
        mesh("builtin:box", "materials/store_gift_mint.json", True), spin()], children=[
        obj("Ribbon", scale=[1.02, 1.02, 0.22], comps=[mesh("builtin:box", "materials/store_ribbon_gold.json")])])),
    pedestal("Pulser", -1.3, obj("Ball", pos=[0, 1.0, 0], scale=[0.5, 0.5, 0.5], comps=[
        mesh("builtin:sphere", "materials/paint_teal.json", True),
        {"type": "AnimationScript", "fields": {"isAnimated": True, "isScaling": True, "startScale": [0.45, 0.45, 0.45],
                                               "endScale": [0.7, 0.7, 0.7], "scaleSpeed": 3, "scaleRate": 0.6}}])),
    pedestal("Blinker", 0, obj("Coin", pos=[0, 1.05, 0], rot=[90, 0, 0], scale=[0.6, 0.08, 0.6], comps=[
        mesh("builtin:cylinder", "materials/store_ribbon_gold.json", True),
        {"type": "ColorBlinker", "fields": {"FadeDuration": 0.8, "Color1": [1, 0.78, 0.28, 1], "Color2": [1, 0.97, 0.8, 1]}},
        {"type": "AutoMoveAndRotate", "fields": {"rotateDegreesPerSecond": {"value": [0, 0, 120], "space": "Self"}}}])),
    pedestal("Glow", 1.3, obj("Gem", pos=[0, 1.05, 0], rot=[45, 0, 45], scale=[0.42, 0.42, 0.42], comps=[
        mesh("builtin:box", "materials/paint_teal.json", True), {"type": "Emission"},
        {"type": "AutoMoveAndRotate", "fields": {"rotateDegreesPerSecond": {"value": [0, 60, 0], "space": "World"},
                                                 "ignoreTimescale": True}}])),
    pedestal("Flash", 2.6, obj("Star", pos=[0, 1.05, 0], scale=[0.5, 0.5, 0.5], comps=[
        mesh("builtin:sphere", "materials/paint_red.json", True), {"type": "flasher", "fields": {"speed": 1.5}}])),
]))

# ---- conveyor ------------------------------------------------------------------------------
objects.append(obj("Conveyor", pos=[0, 0, 0.3], children=[
    obj("Frame", pos=[0, 0.3, 0], scale=[6.4, 0.5, 1.4], comps=[mesh("builtin:box", "materials/kit_steel.json", True)]),
    obj("Belt", pos=[0, 0.56, 0], scale=[6.2, 0.04, 1.1], comps=[mesh("builtin:box", "materials/kit_belt.json"), {"type": "OffsetMaterial"}]),
    obj("Parcel", pos=[0, 0.9, 0], comps=[{"type": "MovementController", "fields": {"moveX": True, "speed": 0.9, "amplitude": [2.4, 1, 1]}}],
        children=[obj("Box", scale=[0.7, 0.6, 0.7], comps=[mesh("builtin:box", "materials/cardboard_kraft.json", True)], children=[
            obj("Tape", pos=[0, 0.505, 0], scale=[0.18, 0.02, 1.01], comps=[mesh("builtin:box", "materials/tape.json")])])]),
    obj("Leg L", pos=[-2.9, 0.1, 0], scale=[0.3, 0.2, 1.6], comps=[mesh("builtin:box", "materials/menu_tyre.json")]),
    obj("Leg R", pos=[2.9, 0.1, 0], scale=[0.3, 0.2, 1.6], comps=[mesh("builtin:box", "materials/menu_tyre.json")]),
]))

# ---- police lights -------------------------------------------------------------------------
def lamp(name, x, mat, color):
    return obj(name, pos=[x, 0, 0], scale=[0.5, 0.32, 0.5], comps=[mesh("builtin:sphere", mat)], children=[
        obj("Light", pos=[0, 0, -1.2], comps=[{"type": "Light", "fields": {"type": "Point", "color": color, "intensity": 2.6, "range": 3.2}}])])
objects.append(obj("Police", pos=[-2.1, 0, 2.6], comps=[{"type": "PoliceLights", "fields": {
    "RedLights": ["./Bar/Red/Light", "./Bar/Red 2/Light"], "BlueLights": ["./Bar/Blue/Light", "./Bar/Blue 2/Light"]}}], children=[
    obj("Post", pos=[0, 0.9, 0], scale=[0.16, 1.8, 0.16], comps=[mesh("builtin:cylinder", "materials/kit_steel.json", True)]),
    obj("Halo", pos=[0, 1.9, 0.3], comps=[{"type": "SpriteRenderer", "fields": {"sprite": "builtin:softdisc", "pixelsPerUnit": 24,
                                                                                  "color": [1, 0.3, 0.3, 0.5]}},
                                           {"type": "flasher", "fields": {"speed": 1.2, "col1": [1, 0.25, 0.2, 0.45], "col2": [0.25, 0.4, 1, 0.45]}}]),
    obj("Bar", pos=[0, 1.9, 0], children=[
        obj("Base", scale=[1.9, 0.14, 0.4], comps=[mesh("builtin:box", "materials/menu_tyre.json", True)]),
        lamp("Red", -0.7, "materials/kit_lamp_red.json", [1, 0.1, 0.08, 1]),
        lamp("Red 2", -0.25, "materials/kit_lamp_red.json", [1, 0.1, 0.08, 1]),
        lamp("Blue 2", 0.25, "materials/kit_lamp_blue.json", [0.1, 0.3, 1, 1]),
        lamp("Blue", 0.7, "materials/kit_lamp_blue.json", [0.1, 0.3, 1, 1]),
    ]),
]))

# ---- timed lifecycle -----------------------------------------------------------------------
def crate(name, x, comp, mat):
    return obj(name, pos=[x, 0.35, 0], scale=[0.6, 0.6, 0.6], comps=[mesh("builtin:box", mat, True), {"type": comp}])
objects.append(obj("Timers", pos=[1.1, 0, 2.4], children=[
    crate("Crate 3s", 0, "AutoDestroy", "materials/cardboard_kraft.json"),
    crate("Crate 2s", 0.9, "Destroy", "materials/cardboard_dark.json"),
    obj("Jingle", pos=[0.5, 0.2, 1.0], comps=[{"type": "AutoSoundPlay", "fields": {"Clip1": "./First", "clip2": "./Second"}}], children=[
        obj("First", comps=[{"type": "AudioSource", "fields": {"clip": "builtin:drop", "mixer": "audio/Main.mixer.json", "group": "Sounds"}}]),
        obj("Second", comps=[{"type": "AudioSource", "fields": {"clip": "builtin:win", "mixer": "audio/Main.mixer.json", "group": "Sounds"}}]),
    ]),
    obj("Bell", pos=[1.4, 0, 1.0], comps=[{"type": "AudioSource", "fields": {"clip": "builtin:flap", "mixer": "audio/Main.mixer.json", "group": "Sounds"}},
                                          {"type": "Invoke"}]),
    obj("Sign", pos=[0.5, 1.4, 0.2], comps=[{"type": "SetActiveStatus", "fields": {"SetActiveTrue": True, "Delay": 1.5}}], children=[
        obj("Board", scale=[1.5, 0.5, 0.08], comps=[mesh("builtin:box", "materials/menu_paint_sunny.json", True)]),
    ]),
    obj("Flag", pos=[-0.4, 1.0, 1.2], comps=[{"type": "SetActiveStatus", "fields": {"SetActiveFalse": True, "Delay": 4}}], children=[
        obj("Pole", pos=[0, 0, 0], scale=[0.06, 2.0, 0.06], comps=[mesh("builtin:cylinder", "materials/kit_steel.json", True)]),
        obj("Cloth", pos=[0.3, 0.75, 0], scale=[0.6, 0.4, 0.03], comps=[mesh("builtin:box", "materials/paint_red.json")]),
    ]),
]))

# ---- drifting and swaying ------------------------------------------------------------------
def balloon(name, pos, color_mat, speed):
    return obj(name, pos=pos, comps=[{"type": "MovementController", "fields": {"moveY": True, "moveX": True, "speed": speed,
                                                                              "amplitude": [0.3, 0.35, 1]}}], children=[
        obj("Body", scale=[0.55, 0.68, 0.55], comps=[mesh("builtin:sphere", color_mat, True)]),
        obj("String", pos=[0, -0.75, 0], scale=[0.02, 0.8, 0.02], comps=[mesh("builtin:cylinder", "materials/menu_tyre.json")])])
objects.append(obj("Drifters", children=[
    balloon("Balloon", [-2.7, 3.3, 1.0], "materials/kit_balloon.json", 1.1),
    balloon("Balloon 2", [2.7, 3.7, 2.0], "materials/menu_paint_mint.json", 1.4),
    obj("Windmill", pos=[3.0, 0, 4.4], children=[
        obj("Mast", pos=[0, 1.1, 0], scale=[0.14, 2.2, 0.14], comps=[mesh("builtin:cylinder", "materials/store_pedestal.json", True)]),
        obj("Rotor", pos=[0, 2.25, -0.12], comps=[{"type": "AutoMoveAndRotate", "fields": {
            "rotateDegreesPerSecond": {"value": [0, 0, 90], "space": "Self"}, "ignoreTimescale": True}}], children=[
            obj("Blade", scale=[1.6, 0.16, 0.04], comps=[mesh("builtin:box", "materials/menu_paint_orange.json")]),
            obj("Blade 2", scale=[0.16, 1.6, 0.04], comps=[mesh("builtin:box", "materials/menu_paint_orange.json")])])]),
]))

# ---- the track: a cart the follow cameras chase --------------------------------------------
objects.append(obj("Track", pos=[0, 0, 6.6], children=[
    obj("Ring", pos=[0, 0.02, 0], scale=[6.8, 0.04, 6.8], comps=[mesh("builtin:cylinder", "materials/menu_ground.json")]),
    obj("Island", pos=[0, 0.3, 0], scale=[3.2, 0.6, 3.2], comps=[mesh("builtin:cylinder", "materials/menu_paint_mint.json", True)]),
    obj("Stack", pos=[0, 0.6, 0], children=[
        obj("Box", pos=[-0.35, 0.35, 0], scale=[0.7, 0.7, 0.7], comps=[mesh("builtin:box", "materials/cardboard_kraft.json", True)]),
        obj("Box 2", pos=[0.45, 0.3, 0.2], rot=[0, 20, 0], scale=[0.6, 0.6, 0.6], comps=[mesh("builtin:box", "materials/cardboard_light.json", True)]),
        obj("Box 3", pos=[0.0, 0.95, 0.05], rot=[0, -15, 0], scale=[0.5, 0.5, 0.5], comps=[mesh("builtin:box", "materials/cardboard_fragile.json", True)])]),
] + [obj("Cone %d" % (i + 1), pos=[x, 0.25, z], scale=[0.3, 0.5, 0.3], comps=[mesh("builtin:cylinder", "materials/menu_paint_orange.json", True)])
     for i, (x, z) in enumerate([(3.6, 0), (-3.6, 0), (0, 3.6), (0, -3.6)])] + [
    obj("Pivot", comps=[{"type": "AutoMoveAndRotate", "fields": {"rotateDegreesPerSecond": {"value": [0, 40, 0], "space": "World"}}}], children=[
        obj("Cart", pos=[2.6, 0, 0], rot=[0, 180, 0], comps=[{"type": "GizmoObject", "fields": {"GColor": [1, 0.2, 0.6, 1], "GSize": 1.2}}], children=[
            obj("Body", pos=[0, 0.45, 0], scale=[0.9, 0.5, 1.6], comps=[mesh("builtin:box", "materials/menu_paint_orange.json", True)]),
            obj("Cabin", pos=[0, 0.85, -0.2], scale=[0.8, 0.4, 0.7], comps=[mesh("builtin:box", "materials/menu_glass.json", True)]),
            obj("Load", pos=[0, 0.9, 0.45], scale=[0.55, 0.45, 0.55], comps=[mesh("builtin:box", "materials/cardboard_kraft.json", True)]),
            obj("Beacon", comps=[{"type": "UpdatePosition"}], children=[
                obj("Lamp", pos=[0, 1.2, -0.2], scale=[0.18, 0.18, 0.18], comps=[mesh("builtin:sphere", "materials/store_ribbon_gold.json"),
                                                                             {"type": "Light", "fields": {"type": "Point", "intensity": 1.6, "range": 2.2}},
                                                                             {"type": "flasher", "fields": {"speed": 2}}])]),
        ]),
    ]),
]))

# ---- the pen: a ball pushed toward the camera ----------------------------------------------
def wall(name, pos, scale):
    return obj(name, pos=pos, scale=scale, comps=[mesh("builtin:box", "materials/kit_glass.json"), {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}])
objects.append(obj("Pen", pos=[-0.4, 0, 2.5], children=[
    wall("Front", [0, 0.3, -0.6], [1.3, 0.6, 0.05]), wall("Back", [0, 0.3, 0.6], [1.3, 0.6, 0.05]),
    wall("Left", [-0.6, 0.3, 0], [0.05, 0.6, 1.3]), wall("Right", [0.6, 0.3, 0], [0.05, 0.6, 1.3]),
    obj("Ball", pos=[0, 0.3, 0], scale=[0.4, 0.4, 0.4], comps=[
        mesh("builtin:sphere", "materials/menu_paint_sunny.json", True), {"type": "SphereCollider", "fields": {"radius": 0.5}},
        {"type": "Rigidbody", "fields": {"mass": 1}}, {"type": "MoveTowards", "fields": {"force": 6}}]),
]))

# ---- developer markers ---------------------------------------------------------------------
objects.append(obj("Markers", children=[
    obj("Centre", pos=[0, 0.6, 1.8], comps=[{"type": "DrawGizmos", "fields": {"Clr": [0.2, 0.9, 1, 1], "Radius": 0.4}}]),
    obj("Label", pos=[-0.4, 1.25, 2.5], comps=[{"type": "ObjectFollowCam", "fields": {"cameraTransform": "/Cameras/Orbit Camera"}}], children=[
        obj("Plate", scale=[1.1, 0.26, 0.05], comps=[mesh("builtin:box", "materials/menu_paint_sunny.json", True)])]),
]))

# ---- cameras -------------------------------------------------------------------------------
cam = lambda extra: [{"type": "Camera", "fields": {"fieldOfView": 50, "backgroundColor": [0.88, 0.96, 0.9, 1]}}] + extra
objects.append(obj("Cameras", comps=[{"type": "CameraIndexChange", "fields": {
    "cameras": ["./Orbit Camera", "./Follow Camera", "./Chase Camera"]}}], children=[
    obj("Orbit Camera", tag="MainCamera", pos=[0, 9, -14], rot=[32, 0, 0], comps=cam([{"type": "RG_RotateAround", "fields": {
        "target": "/Markers/Centre", "distance": 18, "rotationSpeed": 0}}])),
    obj("Follow Camera", tag="MainCamera", pos=[0, 5, -2], comps=cam([{"type": "SmoothFollowCamera", "fields": {
        "target": "/Track/Pivot/Cart", "distance": 7, "height": 3.5}}])),
    obj("Chase Camera", tag="MainCamera", pos=[0, 4, 0], comps=cam([{"type": "CameraFollowScript", "fields": {
        "target": "/Track/Pivot/Cart", "distance": 4.5, "height": 2.2, "rotationDamping": 4, "heightDamping": 4, "changeAngle": 0.8}}])),
]))

# ---- UI ------------------------------------------------------------------------------------
ORANGE = [1, 0.55, 0.22, 1]
TEAL = [0.22, 0.66, 0.64, 1]
RED = [0.9, 0.36, 0.31, 1]
BLUE = [0.36, 0.5, 0.86, 1]
hud = obj("Hud", comps=[rect([0, 0], [0, 0], [0, 0], [1, 1])], children=[
    obj("Title", comps=[rect([0, -80], [680, 90], [0.5, 1], [0.5, 1]), {"type": "Text", "fields": {"text": "BEHAVIOURS KIT", "fontSize": 64, "color": INK, "bold": True}}]),
    obj("Live", comps=[rect([0, -148], [190, 50], [0.5, 1], [0.5, 1]), image(RED, 25), {"type": "CanvasGroup"}, {"type": "flasher", "fields": {"speed": 0.8}}],
        children=[text("SHOWROOM", 28, WHITE)]),
    obj("Bar", comps=[rect([0, 80], [700, 130], [0.5, 0], [0.5, 0])], children=[
        button("Camera", "CAMERA", [-262, 0], [170, 96], ORANGE, [{"target": "/Cameras", "type": "CameraIndexChange", "op": "changeCamera"}], 32),
        button("Tips", "TIPS", [-87, 0], [170, 96], TEAL, [{"target": "/Canvas/Tips", "op": "SetActive", "arg": True}], 32),
        button("Freeze", "FREEZE", [88, 0], [170, 96], BLUE, [{"target": "/Time/Freeze", "op": "SetActive", "arg": True}], 32),
        button("Resume", "RESUME", [263, 0], [170, 96], RED, [{"target": "/Time/Resume", "op": "SetActive", "arg": True}], 32),
    ]),
])
def card(name, pos, size, slide, lines, close_label, active=True):
    w, h = size
    kids = [obj("Shadow", comps=[rect([0, -8], [w, h]), image([0.3, 0.2, 0.14, 0.18], 40, False)]),
            obj("Card", comps=[rect([0, 0], [w, h]), image([1, 0.97, 0.92, 1], 40)])]
    y = h / 2 - 60
    for i, (t, s, c) in enumerate(lines):
        kids.append(text(t, s, c, i == 0, "Line %d" % (i + 1), [0, y], [w - 60, s * 1.4]))
        y -= s * 1.5 + 8
    kids.append(button("Close", close_label, [0, -h / 2 + 70], [260, 90], ORANGE,
                       [{"target": "/Canvas/" + name, "type": "UI_SlideIn", "op": "CloseWindow"}], 36))
    return obj(name, active=active, comps=[rect(pos, size), {"type": "UI_SlideIn", "fields": {"slideType": slide, "smooth": 0.12}}],
               children=kids)
info = card("Info", [0, 270], [620, 340], "FromTop", [
    ("Every behaviour at work", 40, INK), ("Drag the view to orbit it", 30, INK), ("C or CAMERA switches the camera", 30, INK)], "GOT IT")
tips = card("Tips", [0, -190], [640, 500], "FromBottom", [
    ("What runs here", 40, INK), ("Crates go after 3 s and 2 s", 28, INK), ("A jingle, then a chime 5 s later", 28, INK),
    ("A flap sound at 5 s, then every 15 s", 28, INK), ("FREEZE stops scaled time once;", 28, INK),
    ("the gem and the windmill run on", 28, INK)], "CLOSE", active=False)
objects.append(obj("Canvas", comps=[{"type": "Canvas"}], children=[hud, info, tips]))

print(json.dumps({"name": "Kit", "objects": objects}, indent=1))
