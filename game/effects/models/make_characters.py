# Usage: python3 game/effects/models/make_characters.py scene/characters.json
# Writes scene/characters.json: the fourteen character templates, built from primitives.
# Parts are described in head-ball units (the head ball's sphere is 1 across, +x right, +y up,
# +z down the track) and converted into each model's own units (the install's local scale).
import json, math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from quat import *

def r6(v): 
    v = round(v, 6)
    return 0.0 if v == 0 else v

class N:
    def __init__(self, name, mesh=None, at=(0,0,0), rot=None, size=None, mats=None, mirror=None,
                 comps=None, kids=None, params=None, palette=False, shadows=False):
        self.name, self.mesh, self.at, self.size = name, mesh, at, size
        self.rot = rot if rot is not None else (1,0,0,0)
        if isinstance(self.rot, tuple) and len(self.rot) == 3: self.rot = euler(*self.rot)
        self.mats, self.mirror, self.comps = mats, mirror, comps or []
        self.kids, self.params, self.palette, self.shadows = kids or [], params or {}, palette, shadows

def emit(node, unit_parent, pos_local, rot_local):
    """unit_parent: head units per local unit of the parent's space."""
    o = {"name": node.name}
    if any(abs(c) > 1e-9 for c in pos_local): o["position"] = [r6(c) for c in pos_local]
    e = e_of(rot_local)
    if any(abs(c) > 1e-6 for c in e): o["rotation"] = [r6(c) for c in e]
    if node.size is None:
        unit = unit_parent
    elif isinstance(node.size, (int, float)):
        s = node.size / unit_parent
        o["scale"] = [r6(s)] * 3
        unit = node.size
    else:
        assert not node.kids, node.name + ": a part with children needs a uniform size"
        o["scale"] = [r6(c / unit_parent) for c in node.size]
        unit = None
    comps = []
    if node.mesh:
        if node.mesh == "text":
            c = {"type": "TextMesh"}
            c.update(node.params)
        else:
            c = {"type": "MeshRenderer", "mesh": node.mesh}
            c.update(node.params)
            if node.palette: c["enabled"] = False
            if not node.shadows: c["receive_shadows"] = False
        if node.mats:
            if len(node.mats) == 1: c["material"] = node.mats[0]
            else: c["materials"] = node.mats
        comps.append(c)
    if node.mirror:
        comps.append({"type": "MaterialSlotMirror", "source": node.mirror[0], "slot": node.mirror[1]})
    comps += node.comps
    if comps: o["components"] = comps
    if node.kids:
        o["children"] = [emit(k, unit, tuple(c / unit for c in k.at), k.rot) for k in node.kids]
    return o

def model(name, k, local_pos, spawn_rot, root_comps, parts, palette=None):
    R0 = euler(*spawn_rot)
    inv = qconj(R0)
    root = {"name": name, "scale": [k, k, k]}
    if any(spawn_rot): root["rotation"] = list(spawn_rot)
    comps = []
    if palette:
        comps.append({"type": "MeshRenderer", "enabled": False, "mesh": "sphere", "receive_shadows": False,
                      "materials": palette})
    comps += root_comps
    if comps: root["components"] = comps
    kids = []
    for p in parts:
        rel = tuple(a - b for a, b in zip(p.at, local_pos))
        lp = tuple(c / k for c in qrot(inv, rel))
        kids.append(emit(p, k, lp, qmul(inv, p.rot)))
    root["children"] = kids
    return root

def clip(length, loop, tracks):
    return {"length": length, "loop": loop, "tracks": tracks}
def track(path, prop, keys, interp="linear"):
    t = {"path": path, "property": prop, "keys": keys}
    if interp != "linear": t["interp"] = interp
    return t

def on_sphere(d, r=0.5):
    d = norm(d); return tuple(c * r for c in d)

M = {}
def mat(name, color, shader="lit"):
    M[name] = {"shader": shader, "color": [round(c, 6) for c in color]}
    return name

WHITE = mat("ch_white", (0.95, 0.95, 0.95))
BLACK = mat("ch_black", (0, 0, 0))
INK = mat("ch_ink", (0.07, 0.07, 0.08))
GREY = mat("ch_steel", (0.62, 0.65, 0.7))
TEXT = mat("ch_text", (1, 1, 1), "unlit")

templates = {}

# ---- slot 0: football (index 2) -------------------------------------------------------
phi = (1 + 5 ** 0.5) / 2
ico = [(0, s1, s2 * phi) for s1 in (1, -1) for s2 in (1, -1)] + \
      [(s1, s2 * phi, 0) for s1 in (1, -1) for s2 in (1, -1)] + \
      [(s1 * phi, 0, s2) for s1 in (1, -1) for s2 in (1, -1)]
parts = [N("fb_leather", "sphere", size=1.0, mats=[WHITE], shadows=True)]
for i, d in enumerate(ico):
    parts.append(N(f"fb_patch{i}", "cylinder", at=on_sphere(d, 0.478), rot=y_to(d), size=(0.36, 0.06, 0.36),
                   mats=[BLACK], mirror=("Char_Football", 0), params={"segments": 5}))
templates["Char_Football"] = model("Char_Football", 0.55, (0,0,0), (0,0,0),
    [{"type": "football_rotate"}], parts, palette=[BLACK])

# ---- slot 1: droid (index 0) --------------------------------------------------------------
D_WHITE = mat("droid_white", (0.96, 0.96, 0.94))
D_ORANGE = mat("droid_orange", (0.95, 0.7, 0))
D_GLOW = mat("droid_flame", (1, 0.55, 0.1), "additive")
L = (0, -0.17, 0.67)
head_kids = [
    N("droid_eye", "sphere", at=(0, 0.06, -0.27), size=(0.2, 0.2, 0.12), mats=[INK]),
    N("droid_lens", "sphere", at=(0.015, 0.085, -0.33), size=0.05, mats=[mat("droid_lens", (0.5, 0.8, 1), "unlit")]),
    N("droid_band", "ring", at=(0, -0.02, 0), rot=(90, 0, 0), size=(0.62, 0.62, 0.62),
      params={"radius": 0.5, "thickness": 0.05}, mats=[D_ORANGE], mirror=("droid_body", 1)),
    N("droid_antenna", "cylinder", at=(0.12, 0.3, 0.05), size=(0.025, 0.22, 0.025), mats=[GREY]),
    N("droid_gyro", "ring", at=(0.12, 0.42, 0.05), size=0.09, params={"radius": 0.5, "thickness": 0.12},
      mats=[D_ORANGE], comps=[{"type": "follow_droid"}]),
]
shell_kids = []
for i, d in enumerate([(1,0,0), (-1,0,0), (0,1,0), (0,-1,0), (0,0,1), (0,0,-1), (1,1,1), (-1,-1,1), (1,-1,-1), (-1,1,-1)]):
    big = i < 6
    shell_kids.append(N(f"droid_panel{i}", "ring" if big else "cylinder", at=on_sphere(d, 0.49 if big else 0.485),
        rot=qmul(y_to(d), euler(90, 0, 0)) if big else y_to(d), size=(0.34, 0.34, 0.34) if big else (0.16, 0.03, 0.16),
        params={"radius": 0.5, "thickness": 0.09} if big else {}, mats=[D_ORANGE], mirror=("droid_body", 1)))
droid_states = {
    "droid_idle": clip(1.2, True, [track("droid_head", "position.y", [[0, 0.52 / 1.0], [0.6, 0.54], [1.2, 0.52]], "smooth")]),
    "droid_left": clip(0.6, True, [track("droid_head", "rotation", [[0, [0, 0, 14]], [0.3, [0, 0, 17]], [0.6, [0, 0, 14]]], "smooth")]),
    "droid_right": clip(0.6, True, [track("droid_head", "rotation", [[0, [0, 0, -14]], [0.3, [0, 0, -17]], [0.6, [0, 0, -14]]], "smooth")]),
    "jetofdroid": clip(0.45, False, [track("droid_head", "position.y", [[0, 0.52], [0.15, 0.64], [0.45, 0.52]], "smooth"),
                                      track("droid_head", "rotation", [[0, [0, 0, 0]], [0.45, [0, 0, 0]]])]),
}
jet_kids = []
for sx in (-1, 1):
    jet_kids.append(N(f"droid_nozzle{'lr'[sx > 0]}", "cylinder", at=(0.2 * sx, -0.05, 0.43), rot=(90, 0, 0),
                      size=(0.14, 0.16, 0.14), mats=[GREY]))
    jet_kids.append(N(f"droid_flame{'lr'[sx > 0]}", "cone", at=(0.2 * sx, -0.05, 0.62), rot=(90, 0, 0),
                      size=(0.12, 0.26, 0.12), mats=[D_GLOW]))
jet_states = {
    "jet_off": clip(0.1, False, [track(".", "rotation", [[0, [0, 0, 0]]]),
                                 track("droid_flamel", "scale", [[0, [0, 0, 0]]]), track("droid_flamer", "scale", [[0, [0, 0, 0]]])]),
    "jetofdroid": clip(0.2, True, [track("droid_flamel", "scale", [[0, [0.12, 0.26, 0.12]], [0.1, [0.15, 0.36, 0.15]], [0.2, [0.12, 0.26, 0.12]]]),
                                    track("droid_flamer", "scale", [[0, [0.15, 0.36, 0.15]], [0.1, [0.12, 0.26, 0.12]], [0.2, [0.15, 0.36, 0.15]]])]),
}
parts = [
    N("droid_body", "sphere", at=(0, 0, 0), size=1.0, mats=[D_WHITE, D_ORANGE], shadows=True,
      comps=[{"type": "droid"}, {"type": "Animator", "states": droid_states, "default_state": "droid_idle"}],
      kids=[N("droid_head", "sphere", at=(0, 0.52, 0), size=0.62, mats=[D_WHITE], comps=[{"type": "move_head_droid"}],
              kids=head_kids),
            N("droid_shell", kids=shell_kids)]),
    N("droid_jet", at=(0, 0, 0), size=1.0, comps=[{"type": "Animator", "states": jet_states, "default_state": "jet_off"}], kids=jet_kids),
]
# the flame scales in the clips are written in the jet's own units (the jet has scale 1 in body units)
templates["Char_Droid"] = model("Char_Droid", 0.55, L, (0,0,0), [], parts)

# ---- slot 2: basketball (index 3) ---------------------------------------------------------
BB = mat("bb_orange", (0.8, 0.36, 0.026))
parts = [N("bb_leather", "sphere", size=1.0, mats=[BB], mirror=("Char_Basketball", 0), shadows=True)]
for i, (r, sz, at) in enumerate([((0, 0, 0), 1.0, (0, 0, 0)), ((0, 90, 0), 1.0, (0, 0, 0)), ((90, 0, 0), 1.0, (0, 0, 0)),
                                  ((0, 90, 0), 0.7, (0.355, 0, 0)), ((0, 90, 0), 0.7, (-0.355, 0, 0))]):
    parts.append(N(f"bb_seam{i}", "ring", at=at, rot=r, size=(sz * 1.005,) * 3, mats=[BLACK],
                   params={"radius": 0.5, "thickness": 0.012 / sz}))
templates["Char_Basketball"] = model("Char_Basketball", 0.55, (0,0,0), (0,0,0), [], parts, palette=[BB])

# ---- slot 3: rugby ball (index 4) ---------------------------------------------------------
RG_W = mat("rg_white", (0.96, 0.95, 0.9))
RG_N = mat("rg_navy", (0.1, 0.16, 0.45))
RG_R = mat("rg_red", (0.85, 0.12, 0.14))
RG_Y = mat("rg_yellow", (0.9, 0.9, 0.2))
L = (0, 0.1, 0)
cy = 0.1
ax, ar = 0.8, 0.46  # half length along x, radius
def ell_r(x): return ar * math.sqrt(max(0.0, 1 - (x / ax) ** 2))
parts = [N("rg_ball", "sphere", at=(0, cy, 0), size=(ax * 2, ar * 2, ar * 2), mats=[RG_W, RG_N, RG_R, RG_Y], shadows=True)]
for i, (x, slot, m, t) in enumerate([(0.52, 3, RG_Y, 0.05), (-0.52, 3, RG_Y, 0.05), (0.38, 1, RG_N, 0.035), (-0.38, 1, RG_N, 0.035)]):
    rr = ell_r(x) + 0.005
    parts.append(N(f"rg_band{i}", "ring", at=(x, cy, 0), rot=(0, 90, 0), size=(rr * 2,) * 3,
                   params={"radius": 0.5, "thickness": t / (rr * 2)}, mats=[m], mirror=("rg_ball", slot)))
parts.append(N("rg_seam", "box", at=(0, cy + ar, 0), size=(0.5, 0.02, 0.03), mats=[RG_R], mirror=("rg_ball", 2)))
for i in range(4):
    parts.append(N(f"rg_lace{i}", "box", at=(-0.15 + i * 0.1, cy + ar + 0.005, 0), size=(0.03, 0.02, 0.14), mats=[RG_W]))
templates["Char_Ragbi"] = model("Char_Ragbi", 0.3, L, (0,0,0), [{"type": "ragbi_rotate"}, {"type": "Animator"}], parts)

# ---- slot 4: 8-ball (index 5) --------------------------------------------------------------
n = norm((0, 0.62, -0.78))
parts = [N("eb_ball", "sphere", size=1.0, mats=[BLACK], shadows=True),
         N("eb_disc", "cylinder", at=on_sphere(n, 0.478), rot=y_to(n), size=(0.46, 0.06, 0.46), mats=[WHITE]),
         N("eb_eight", "text", at=on_sphere(n, 0.512), rot=look(tuple(-c for c in n)), size=1.0, mats=[TEXT],
           params={"text": "8", "color": [0.02, 0.02, 0.02], "character_size": 0.3, "anchor": "middle_center"})]
templates["Char_8ball"] = model("Char_8ball", 0.5, (0,0,0), (0,0,0), [], parts)

# ---- slot 5: light-wave ball (index 6) ---------------------------------------------------
LW_B = mat("lw_black", (0, 0, 0))
LW_C = mat("lw_cyan", (0.2, 0.95, 1), "unlit")
LW_P = mat("lw_pink", (1, 0.25, 0.8), "unlit")
parts = []
for w, (m, amp, freq, ph) in enumerate([(LW_C, 0.42, 3, 0.0), (LW_P, 0.42, 3, math.pi / 3), (LW_C, 0.2, 4, math.pi / 5)]):
    pts = []
    segs = 40
    for i in range(segs + 1):
        th = 2 * math.pi * i / segs
        la = amp * math.sin(freq * th + ph) + (0.0 if w < 2 else 0.0)
        if w == 2: la = amp * math.sin(freq * th + ph) - 0.0
        pts.append((0.505 * math.cos(la) * math.sin(th), 0.505 * math.sin(la), 0.505 * math.cos(la) * math.cos(th)))
    if w == 2: pts = [(p[1], p[0], p[2]) for p in pts]  # the third wave runs over the poles
    for i in range(segs):
        a, b = pts[i], pts[i + 1]
        mid = tuple((x + y) / 2 for x, y in zip(a, b))
        d = tuple(y - x for x, y in zip(a, b))
        ln = math.sqrt(sum(x * x for x in d))
        parts.append(N(f"lw_wave{w}_{i}", "cylinder", at=mid, rot=y_to(d), size=(0.04, ln * 1.15, 0.04), mats=[m],
                       params={"segments": 6}))
templates["Char_Lightwave"] = model("Char_Lightwave", 1.0, (0,0,0), (0,0,0), [], parts, palette=None)
# the root itself is the black ball: a sphere of the model's own size (1 head ball)
templates["Char_Lightwave"]["components"] = [{"type": "MeshRenderer", "mesh": "sphere", "material": LW_B}]

# ---- slot 6: red-line ball (index 7) ---------------------------------------------------
RL_R = mat("rl_red", (0.88, 0.08, 0.1))
RL_W = mat("rl_white", (1, 1, 1))
L = (0, 0.1, 0)
parts = [N("rl_body", "sphere", at=(0, 0, 0), size=1.0, mats=[RL_W], mirror=("Char_Redlineball", 1), shadows=True)]
for i, x in enumerate((-0.1, 0.1)):
    rr = math.sqrt(0.25 - x * x) + 0.004
    parts.append(N(f"rl_stripe{i}", "ring", at=(x, 0, 0), rot=(0, 90, 0), size=(rr * 2,) * 3,
                   params={"radius": 0.5, "thickness": 0.035 / (rr * 2)}, mats=[RL_R], mirror=("Char_Redlineball", 0)))
parts.append(N("rl_equator", "ring", rot=(90, 0, 0), size=(1.008,) * 3, params={"radius": 0.5, "thickness": 0.02},
               mats=[RL_R], mirror=("Char_Redlineball", 0)))
templates["Char_Redlineball"] = model("Char_Redlineball", 65, L, (0,0,0), [], parts, palette=[RL_R, RL_W])

# ---- slot 7: bee ball (index 8) --------------------------------------------------------
BE_Y = mat("bee_yellow", (1, 0.78, 0.05))
BE_W = mat("bee_wing", (0.85, 0.95, 1, 0.55), "transparent")
L = (0, 0.1, 0)
bx, by, bz = 0.5, 0.48, 0.55
def bee_r(z): return bx * math.sqrt(max(0.0, 1 - (z / bz) ** 2))
parts = [N("bee_body", "sphere", size=(bx * 2, by * 2, bz * 2), mats=[BE_Y], mirror=("Char_Beeball", 0), shadows=True)]
for i, y in enumerate((-0.3, -0.06, 0.18)):
    rr = bx * math.sqrt(max(0.0, 1 - (y / by) ** 2)) + 0.004
    parts.append(N(f"bee_stripe{i}", "ring", at=(0, y, 0), rot=(90, 0, 0), size=(rr * 2, rr * 2 * bz / bx, rr * 2),
                   params={"radius": 0.5, "thickness": 0.028 / (rr * 2)}, mats=[BLACK], mirror=("Char_Beeball", 1)))
for sx in (-1, 1):
    s = 'lr'[sx > 0]
    parts.append(N(f"bee_eye{s}", "sphere", at=(0.18 * sx, 0.12, 0.44), size=0.17, mats=[BLACK], mirror=("Char_Beeball", 1)))
    parts.append(N(f"bee_feeler{s}", "cylinder", at=(0.12 * sx, 0.52, 0.36), rot=(30, 0, -20 * sx), size=(0.025, 0.22, 0.025),
                   mats=[BLACK], mirror=("Char_Beeball", 1)))
    parts.append(N(f"bee_feelertip{s}", "sphere", at=(0.16 * sx, 0.62, 0.41), size=0.06, mats=[BLACK], mirror=("Char_Beeball", 1)))
    parts.append(N(f"bee_wing{s}", at=(0.1 * sx, 0.44, -0.05), kids=[
        N(f"bee_wingblade{s}", "sphere", at=(0.2 * sx, 0.05, 0), rot=(0, 0, 25 * sx), size=(0.46, 0.04, 0.3), mats=[BE_W])]))
parts.append(N("bee_sting", "cone", at=(0, -0.02, -0.6), rot=y_to((0, 0, -1)), size=(0.12, 0.16, 0.12), mats=[BLACK],
               mirror=("Char_Beeball", 1)))
flap = clip(0.12, True, [track("bee_wingl", "rotation.z", [[0, 0], [0.06, -35], [0.12, 0]]),
                          track("bee_wingr", "rotation.z", [[0, 0], [0.06, 35], [0.12, 0]])])
templates["Char_Beeball"] = model("Char_Beeball", 65, L, (0,0,0),
    [{"type": "Animator", "states": {"bee_fly": flap}, "default_state": "bee_fly"}], parts, palette=[BE_Y, BLACK])

# ---- slot 8: gem stone (index 9) -------------------------------------------------------
GM = mat("gem_green", (0.05, 0.75, 0.4))
GM_L = mat("gem_light", (0.45, 0.95, 0.7))
parts = [
    N("gem_prism", "cylinder", at=(0, 0, 0), size=(0.62, 0.5, 0.62), params={"segments": 6}, mats=[GM], shadows=True),
    N("gem_top", "cone", at=(0, 0.4, 0), size=(0.62, 0.3, 0.62), params={"segments": 6}, mats=[GM_L]),
    N("gem_bottom", "cone", at=(0, -0.4, 0), rot=(180, 0, 0), size=(0.62, 0.3, 0.62), params={"segments": 6}, mats=[GM]),
    N("gem_bandtop", "ring", at=(0, 0.25, 0), rot=(90, 0, 0), size=(0.6,) * 3, params={"radius": 0.5, "thickness": 0.07, "segments": 6},
      mats=[BLACK], mirror=("Char_GemStone", 0)),
    N("gem_bandbottom", "ring", at=(0, -0.25, 0), rot=(90, 0, 0), size=(0.6,) * 3, params={"radius": 0.5, "thickness": 0.07, "segments": 6},
      mats=[BLACK], mirror=("Char_GemStone", 0)),
    N("gem_glint", "sphere", at=(-0.14, 0.12, -0.27), size=(0.06, 0.2, 0.02), mats=[mat("gem_glint", (1, 1, 1), "additive")]),
]
templates["Char_GemStone"] = model("Char_GemStone", 0.55, (0,0,0), (0,0,0), [], parts, palette=[BLACK])

# ---- slot 9: diamond (index 10) ---------------------------------------------------------
DI = mat("diamond_blue", (0.3, 0.6, 1))
DI_G = mat("diamond_glint", (1, 1, 1), "additive")
L = (0, 0.2, 0)
parts = [
    N("dia_pavilion", "cone", at=(0, -0.16, 0), rot=(180, 0, 0), size=(1.0, 0.62, 1.0), params={"segments": 8}, mats=[DI],
      mirror=("Char_Diamond", 0), shadows=True),
    N("dia_girdle", "cylinder", at=(0, 0.18, 0), size=(1.0, 0.06, 1.0), params={"segments": 8}, mats=[DI], mirror=("Char_Diamond", 0)),
    N("dia_crown", "cone", at=(0, 0.33, 0), size=(1.0, 0.26, 1.0), params={"segments": 8}, mats=[DI], mirror=("Char_Diamond", 0)),
    N("dia_table", "cylinder", at=(0, 0.4, 0), size=(0.56, 0.04, 0.56), params={"segments": 8}, mats=[DI], mirror=("Char_Diamond", 0)),
    N("dia_glint0", "sphere", at=(-0.2, 0.36, -0.3), size=0.07, mats=[DI_G]),
    N("dia_glint1", "sphere", at=(0.28, 0.05, -0.3), size=0.05, mats=[DI_G]),
]
templates["Char_Diamond"] = model("Char_Diamond", 100, L, (0,0,180), [], parts, palette=[DI])

# ---- slot 10: heart (index 11) ----------------------------------------------------------
HT = mat("heart_red", (0.735, 0.17, 0.17))
L = (0, 0.2, 0)
body = N("ht_body", at=(0, 0.02, 0), rot=(25, 0, 0), size=1.0, kids=[
    N("ht_lobel", "sphere", at=(-0.2, 0.14, 0), size=(0.56, 0.56, 0.42), mats=[HT], mirror=("Char_Heart", 0)),
    N("ht_lober", "sphere", at=(0.2, 0.14, 0), size=(0.56, 0.56, 0.42), mats=[HT], mirror=("Char_Heart", 0)),
    N("ht_point", "box", at=(0, -0.09, 0), rot=(0, 0, 45), size=(0.5, 0.5, 0.36), mats=[HT], mirror=("Char_Heart", 0)),
    N("ht_shine", "sphere", at=(-0.24, 0.26, -0.17), size=(0.14, 0.1, 0.05), mats=[mat("heart_shine", (1, 0.85, 0.85), "unlit")]),
])
beat = clip(0.3, False, [track("ht_body", "scale", [[0, 1], [0.08, 1.3], [0.16, 1.05], [0.22, 1.22], [0.3, 1]], "smooth")])
idle = clip(1.0, True, [track("ht_body", "scale", [[0, 1], [0.5, 1.05], [1, 1]], "smooth")])
templates["Char_Heart"] = model("Char_Heart", 1.0, L, (-90, 0, 0),
    [{"type": "Animator", "states": {"heart_idle": idle, "heart_bit": beat}, "default_state": "heart_idle"}], [body], palette=[HT])

# ---- slot 11: traffic cone (index 12) ---------------------------------------------------
CO = mat("cone_orange", (0.9, 0.4, 0))
L = (0, 0, 0)
apex, base_y = 0.55, -0.42
H = apex - base_y
slope = 0.78 / H
cones = []
for i, (frac, f, m) in enumerate([(0.3, 1.06, CO), (0.46, 1.045, WHITE), (0.62, 1.03, CO), (0.78, 1.015, WHITE), (1.0, 1.0, CO)]):
    h = H * frac
    cones.append(N(f"cone_part{i}", "cone", at=(0, apex - h / 2, 0), size=(h * slope * f, h, h * slope * f), mats=[m],
                   mirror=("Char_VLC", 0) if m == CO else None, shadows=(i == 4)))
cones.append(N("cone_base", "box", at=(0, base_y - 0.04, 0), size=(0.92, 0.08, 0.92), mats=[INK]))
body = N("vlc_body", size=1.0, kids=cones)
k_cone = 120
s0 = 1.0 / k_cone
up = tuple(c / k_cone for c in qrot(qconj(euler(-90, 0, 0)), (0, 0.22, 0)))
hop = clip(0.3, False, [track("vlc_body", "position", [[0, [0, 0, 0]], [0.12, list(up)], [0.3, [0, 0, 0]]], "smooth"),
                        track("vlc_body", "scale", [[0, [s0] * 3], [0.08, [1.15 * s0, 1.15 * s0, 0.8 * s0]],
                                                    [0.18, [0.92 * s0, 0.92 * s0, 1.12 * s0]], [0.3, [s0] * 3]], "smooth")])
templates["Char_VLC"] = model("Char_VLC", 120, L, (-90, 0, 0),
    [{"type": "Animator", "states": {"vlc_idle": clip(0.1, False, [track("vlc_body", "scale", [[0, [s0] * 3]]), track("vlc_body", "position", [[0, [0, 0, 0]]])]), "vlc_anim": hop},
      "default_state": "vlc_idle"}], [body], palette=[CO])

# ---- slot 12: flying saucer (index 13) --------------------------------------------------
UF_G = mat("ufo_glass", (0.246, 0.246, 0.246))
UF_L = mat("ufo_light", (1, 0.92156863, 0.015686275), "unlit")
UF_H = mat("ufo_hull", (0.5, 0.56, 0.66))
UF_U = mat("ufo_glow", (0.3, 1, 0.6), "additive")
bulbs = []
for i in range(10):
    a = 2 * math.pi * i / 10
    bulbs.append(N(f"ufo_bulb{i}", "sphere", at=(0.5 * math.cos(a), 0.07, 0.5 * math.sin(a)), size=0.08, mats=[UF_L],
                   mirror=("ufo_lights", 0)))
parts = [
    N("ufo_lights", "cylinder", at=(0, -0.01, 0), size=(1.39, 0.035, 1.39), params={"segments": 40}, mats=[UF_L]),
    N("ufo_dome", "sphere", at=(0, 0.14, 0), size=(0.56, 0.46, 0.56), mats=[UF_G]),
    N("ufo_frame", size=1.0, kids=[
        N("ufo_hull", "sphere", size=(1.36, 0.3, 1.36), mats=[UF_H], shadows=True),
        N("ufo_belly", "sphere", at=(0, -0.1, 0), size=(0.7, 0.2, 0.7), mats=[UF_H]),
        N("ufo_beam", "sphere", at=(0, -0.19, 0), size=(0.36, 0.06, 0.36), mats=[UF_U]),
    ] + bulbs),
]
tilt = lambda s: clip(0.8, True, [track(p, "rotation", [[0, [0, 0, -16 * s]], [0.4, [0, 0, -20 * s]], [0.8, [0, 0, -16 * s]]], "smooth")
                                  for p in ("ufo_lights", "ufo_dome", "ufo_frame")])
templates["Char_UFO"] = model("Char_UFO", 0.6, (0,0,0), (0,0,0),
    [{"type": "Animator", "states": {"ufo_idle": clip(0.1, False, [track(p, "rotation", [[0, [0, 0, 0]]]) for p in ("ufo_lights", "ufo_dome", "ufo_frame")]),
                                     "ufo_left": tilt(-1), "ufo_right": tilt(1)}, "default_state": "ufo_idle"},
     {"type": "space_body_rotate"}], parts)

# ---- slot 13: toy plane (index 14) ------------------------------------------------------
PL_R = mat("plane_red", (0.83, 0.15, 0.15))
PL_Y = mat("plane_yellow", (1, 0.8, 0.15))
PL_B = mat("plane_blue", (0.15, 0.45, 0.9))
L = (0, 0.3, 1.5)
c = (0, 0.05, 0)
def at(x, y, z): return (c[0] + x, c[1] + y, c[2] + z)
prop = N("pl_prop", at=at(0, 0, 0.66), size=1.0, comps=[{"type": "Animator", "states": {
    "spin": clip(0.15, True, [track(".", "rotation.z", [[0, 0], [0.15, 360]])])}, "default_state": "spin"}], kids=[
    N("pl_hub", "cone", at=(0, 0, 0.04), rot=(90, 0, 0), size=(0.12, 0.12, 0.12), mats=[GREY]),
    N("pl_blade0", "box", at=(0, 0, 0), size=(0.05, 0.62, 0.02), mats=[INK]),
])
parts = [
    N("pl_wing", "box", at=at(0, -0.1, 0.1), size=(1.6, 0.05, 0.34), mats=[PL_Y], shadows=True),
    N("pl_wingtop", "box", at=at(0, 0.26, 0.14), size=(1.6, 0.05, 0.34), mats=[PL_Y]),
    N("pl_fin", "box", at=at(0, 0.2, -0.6), size=(0.04, 0.28, 0.22), mats=[PL_B]),
    N("pl_tail", "box", at=at(0, 0.04, -0.6), size=(0.6, 0.04, 0.18), mats=[PL_B]),
    prop,
    N("pl_body", "capsule", at=at(0, 0.04, 0.02), rot=(90, 0, 0), size=(0.28, 0.66, 0.28), mats=[PL_R], params={"height": 2}),
    N("pl_cockpit", "sphere", at=at(0, 0.17, -0.12), size=(0.17, 0.14, 0.22), mats=[INK]),
    N("pl_nose", "cylinder", at=at(0, 0.04, 0.6), rot=(90, 0, 0), size=(0.24, 0.06, 0.24), mats=[GREY]),
]
for sx in (-1, 1):
    s = 'lr'[sx > 0]
    parts.append(N(f"pl_strut{s}", "cylinder", at=at(0.6 * sx, 0.08, 0.12), size=(0.03, 0.36, 0.03), mats=[GREY]))
    parts.append(N(f"pl_leg{s}", "cylinder", at=at(0.14 * sx, -0.2, 0.22), size=(0.025, 0.2, 0.025), mats=[GREY]))
    parts.append(N(f"pl_wheel{s}", "cylinder", at=at(0.16 * sx, -0.3, 0.22), rot=(0, 0, 90), size=(0.14, 0.05, 0.14), mats=[INK]))
bank = lambda b: clip(0.8, True, [track(".", "rotation", [[0, [b, -90, 0]], [0.4, [b * 1.2, -90, 0]], [0.8, [b, -90, 0]]], "smooth")])
templates["Char_PlaneToy"] = model("Char_PlaneToy", 0.2, L, (0, -90, 0),
    [{"type": "Animator", "states": {"P_idle": clip(1.6, True, [track(".", "rotation", [[0, [0, -90, 0]], [0.8, [4, -90, 0]], [1.6, [0, -90, 0]]], "smooth")]),
                                     "P_left": bank(-22), "P_right": bank(22)}, "default_state": "P_idle"},
     {"type": "Plane_rotate"}], parts)

order = ["Char_Football", "Char_Droid", "Char_Basketball", "Char_Ragbi", "Char_8ball", "Char_Lightwave", "Char_Redlineball",
         "Char_Beeball", "Char_GemStone", "Char_Diamond", "Char_Heart", "Char_VLC", "Char_UFO", "Char_PlaneToy"]
assert list(templates) == order
header = """// The fourteen character templates worn by the head ball, in the order of Menu_Ui's
// `Characters` slots (the install table of the roster maps character indices to slots):
//    0 Char_Football      1 Char_Droid        2 Char_Basketball   3 Char_Ragbi
//    4 Char_8ball         5 Char_Lightwave    6 Char_Redlineball  7 Char_Beeball
//    8 Char_GemStone      9 Char_Diamond     10 Char_Heart       11 Char_VLC (traffic cone)
//   12 Char_UFO          13 Char_PlaneToy
//
// Written by game/effects/models/make_characters.py: change the models there and run it again.
// Each model is built from primitives in its own units: the install's local scale (0.55, 65,
// 100, 120 ...) turns them into head-ball units, where the head ball is 1 across. A disabled
// renderer on a model's root holds the material slots that the head flash changes; the parts
// that a slot stands for carry a MaterialSlotMirror, so a flash of that slot shows on them.
// Child order matters where the head flash and the cosmetics look parts up: the droid's child
// 0 (body: droid, Animator, slot 1 accent) and child 1 (jet: Animator), the 8-ball's child 0,
// the rugby ball's child 0 (slot 3 bands), the saucer's child 1 (dome), the plane's child 5
// (fuselage).
"""
def dump(v, ind=0):
    """JSON with one line per part (a part without children fits on a line)."""
    pad = "  " * ind
    flat = json.dumps(v, separators=(", ", ": "))
    if len(flat) + len(pad) <= 190 or not isinstance(v, (dict, list)):
        return flat
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + "  " + dump(x, ind + 1) for x in v) + "\n" + pad + "]"
    return "{\n" + ",\n".join(pad + "  " + json.dumps(k) + ": " + dump(x, ind + 1) for k, x in v.items()) + "\n" + pad + "}"
out = header + dump({"materials": M, "templates": templates}) + "\n"
open(sys.argv[1], "w").write(out)
print(len(out), "bytes")
