#!/usr/bin/env python3
"""Writes the climbing content: the two figure templates, the hold template and the climbing
levels, into content/figures/ and content/levels/ (level_1-3 and climb_*.json).

The player's figure and the opponent's come from one ragdoll description, so they never drift
apart; only the marker types of the root and the hands, the steering and the colours differ.
Run from anywhere: python3 tools/make_climbing_content.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# Physics layers. Hands sit on their own layer so the player's pick-up ray (the configuration's
# PlayerArm mask, 1 << ARM_LAYER) sees nothing else. A basket's rim and net are for the ball only
# (the scene's physics settings let the figures' layers, 0 and ARM_LAYER, pass through
# NET_LAYER): a figure that fell into a net hung there by its arms, and an opponent that dunked
# sat in its own hoop for the rest of the level. The ball has a layer of its own, which meets
# everything.
ARM_LAYER = 8
BALL_LAYER = 9
NET_LAYER = 10
FREEZE_POSITION_Z = 1 << 3  # RigidbodyConstraints::FreezePositionZ
FREEZE_ROTATION_X, FREEZE_ROTATION_Y = 1 << 4, 1 << 5

# Ragdoll in a T-pose, positions relative to the pelvis (the root), y up, facing -z (the camera).
# The pelvis mass is the free-figure mass the main body part sets itself; the other masses make
# a figure of about 35 kg that the start jump lifts a few units.
#   name, position, collider, mass, joint (connected part, anchor in the part's space, twist axis
#   in the part's space, swing1, swing2, twist in degrees), mesh (kind, scale, rotation)
CAPSULE_X, CAPSULE_Y = 0, 1


def capsule(radius, height, axis):
    return {"type": "CapsuleCollider", "radius": radius, "height": height, "direction": axis}


def sphere(radius):
    return {"type": "SphereCollider", "radius": radius}


def box(size):
    return {"type": "BoxCollider", "size": size}


SHOULDER_X = 0.25
UPPER_ARM, LOWER_ARM, HAND_R = 0.6, 0.6, 0.13
HIP_X = 0.14
UPPER_LEG, LOWER_LEG = 0.6, 0.6
# Limb meshes are drawn a little longer than their colliders, so the joints (which give a few
# centimetres under load) show no gaps between the segments.
OVERLAP = 1.3


def arm(side):
    s = -1 if side == "L" else 1
    y = 0.65
    upper_c = s * (SHOULDER_X + UPPER_ARM / 2)
    lower_c = s * (SHOULDER_X + UPPER_ARM + LOWER_ARM / 2)
    hand_c = s * (SHOULDER_X + UPPER_ARM + LOWER_ARM + HAND_R)
    return [
        {"name": "UpperArm." + side, "pos": [upper_c, y, 0], "collider": capsule(0.09, UPPER_ARM, CAPSULE_X),
         "mass": 1.5, "joint": ("spine.004", [-s * UPPER_ARM / 2, 0, 0], [s, 0, 0], 85, 85, 30),
         "mesh": ("Capsule", [0.18, OVERLAP * UPPER_ARM / 2, 0.18], [0, 0, 90]), "colour": "shirt"},
        {"name": "LowerArm." + side, "pos": [lower_c, y, 0], "collider": capsule(0.08, LOWER_ARM, CAPSULE_X),
         "mass": 1.0, "joint": ("UpperArm." + side, [-s * LOWER_ARM / 2, 0, 0], [s, 0, 0], 75, 75, 15),
         "mesh": ("Capsule", [0.16, OVERLAP * LOWER_ARM / 2, 0.16], [0, 0, 90]), "colour": "skin"},
        {"name": "Hand." + side, "pos": [hand_c, y, 0], "collider": sphere(HAND_R), "mass": 1.0, "hand": True,
         "joint": ("LowerArm." + side, [-s * HAND_R, 0, 0], [s, 0, 0], 40, 40, 20),
         "mesh": ("Sphere", [2 * HAND_R] * 3, [0, 0, 0]), "colour": "hand"},
    ]


def leg(side):
    s = -1 if side == "L" else 1
    top = -0.15
    upper_c = top - UPPER_LEG / 2
    lower_c = top - UPPER_LEG - LOWER_LEG / 2
    return [
        {"name": "UpperLeg." + side, "pos": [s * HIP_X, upper_c, 0], "collider": capsule(0.11, UPPER_LEG, CAPSULE_Y),
         "mass": 2.5, "joint": ("", [0, UPPER_LEG / 2, 0], [0, -1, 0], 50, 50, 20),
         "mesh": ("Capsule", [0.22, OVERLAP * UPPER_LEG / 2, 0.22], [0, 0, 0]), "colour": "pants"},
        {"name": "LowerLeg." + side, "pos": [s * HIP_X, lower_c, 0], "collider": capsule(0.1, LOWER_LEG, CAPSULE_Y),
         "mass": 1.8, "joint": ("UpperLeg." + side, [0, LOWER_LEG / 2, 0], [0, -1, 0], 60, 60, 5),
         "mesh": ("Capsule", [0.2, OVERLAP * LOWER_LEG / 2, 0.2], [0, 0, 0]), "colour": "pants"},
    ]


PARTS = [
    # The chest turns only in the wall's plane, so the figure keeps facing the camera whatever
    # pulls on its arms; the rest of the body follows it through the joints' limits.
    {"name": "spine.004", "pos": [0, 0.45, 0], "collider": capsule(0.2, 0.6, CAPSULE_Y), "mass": 3.0, "upright": True,
     "joint": ("", [0, -0.3, 0], [0, 1, 0], 30, 30, 20), "mesh": ("Capsule", [0.4, 0.3, 0.3], [0, 0, 0]),
     "colour": "shirt"},
    {"name": "head", "pos": [0, 1.0, 0], "collider": sphere(0.2), "mass": 1.5,
     "joint": ("spine.004", [0, -0.25, 0], [0, 1, 0], 35, 35, 30), "mesh": ("Sphere", [0.4, 0.4, 0.4], [0, 0, 0]),
     "colour": "skin"},
] + arm("L") + arm("R") + leg("L") + leg("R")

PELVIS = {"collider": box([0.45, 0.3, 0.25]), "mesh": ("Box", [0.45, 0.3, 0.25], [0, 0, 0]), "colour": "pants"}

# Shirts in the ball owner colours of the configuration (ColorData), so the ball's tint, the
# basket and the figure read as one side.
COLOURS = {
    "player": {"shirt": "#338cff", "skin": "#f2c29b", "hand": "#ffd34d", "pants": "#27325a", "marker": "#ffd34d"},
    "enemy": {"shirt": "#ff4d40", "skin": "#e8b48f", "hand": "#ff9a3d", "pants": "#4a2323", "marker": "#ff4d40"},
}


def effect(name, colour, burst, speed, size, lifetime):
    return {"name": name, "components": [{
        "type": "ParticleSystem", "burstCount": burst, "startSpeed": speed, "startSize": size,
        "startLifetime": lifetime, "startColor": colour, "gravity": 0.5, "duration": 0.2}]}


def mesh_child(mesh, colour):
    kind, scale, rotation = mesh
    return {"name": "Mesh", "rotation": rotation, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": kind, "colour": colour}]}


def part_object(part, colours, kind):
    hand = part.get("hand", False)
    rb = {"type": "Rigidbody", "mass": part["mass"], "useGravity": False, "isKinematic": True}
    if part.get("upright"):
        rb["constraints"] = FREEZE_ROTATION_X | FREEZE_ROTATION_Y
    comps = [rb, part["collider"]]
    connected, anchor, axis, swing1, swing2, twist = part["joint"]
    comps.append({"type": "RagdollJoint", "connectedBody": connected, "anchor": anchor, "axis": axis,
                  "swing1Limit": swing1, "swing2Limit": swing2, "twistLimit": twist})
    children = []
    if hand:
        comps.append({"type": kind["hand"]})
        comps.append(grabbing_hand())
        # The hand point comes first: the hand looks for holds around child 0.
        children.append({"name": "HandPoint"})
        children.append(effect("StickVFX", "#fff4b0", 10, 2.5, 0.1, 0.35))
    else:
        comps.append({"type": "BodyPart"})
    children.append(effect("HitVFX", "#ffffff", 14, 3.0, 0.14, 0.45))
    children.append(mesh_child(part["mesh"], colours[part["colour"]]))
    obj = {"name": part["name"], "position": part["pos"], "components": comps, "children": children}
    if hand:
        obj["layer"] = ARM_LAYER
    return obj


def display(colours):
    # A small arrow over the head, always facing the camera.
    return {"name": "PlayerDisplay", "position": [0, 2.15, 0], "components": [{"type": "PlayerDisplay"}],
            "children": [{"name": "Marker", "components": [{
                "type": "MeshRenderer", "colour": colours["marker"],
                "vertices": [[-0.2, 0.15, 0], [0.2, 0.15, 0], [0, -0.15, 0]], "triangles": [0, 1, 2]}]}]}


def figure(side, tier=0):
    colours = COLOURS[side]
    kind = ({"root": "PlayerMainBodyPart", "hand": "PlayerStickablePart", "handler": "PlayerInputHandler"}
            if side == "player" else
            {"root": "MainBodyPart", "hand": "StickablePart", "handler": "EnemyMovingHandler"})
    comps = [
        {"type": "Rigidbody", "mass": 15, "useGravity": False, "isKinematic": True,
         "constraints": FREEZE_POSITION_Z},
        PELVIS["collider"],
        {"type": kind["root"]},
        {"type": kind["handler"]},
        grabbing_handler(side),
    ]
    if side == "enemy":
        next(c for c in comps if c["type"] == "EnemyMovingHandler")["ChanceToFastAttack"] = ENEMY_TIERS[tier]["fast"]
        comps += [{"type": "DesiredPositionChanger"}, {"type": "StateHandler"}]
    children = [effect("HitVFX", "#ffffff", 14, 3.0, 0.14, 0.45), mesh_child(PELVIS["mesh"], colours["pants"])]
    children += [part_object(p, colours, kind) for p in PARTS]
    children.append(display(colours))
    if side == "enemy":
        children += enemy_states(tier)
    return {"name": "Player" if side == "player" else "Enemy", "components": comps, "children": children}


# The opponent's state machine: one child object per state, the first one starts. Each state's
# stick timer (the configuration's StickingTimeRange) is scaled by its multiplier: the climb
# takes its time, so the player can race it or steal the ball, and while throwing and dunking
# the ball hand hardly ever tries to hold on (a stuck hand gets no pull).
ENEMY_STATES = [
    ("ChasingBallState", {"m_TimeRestrictionMultiplier": 1.6, "m_FollowRandomPointChance": 25}),
    ("IdleState", {}),
    ("PreparingForThrowState", {"m_TimeRestrictionMultiplier": 1.4}),
    ("ThrowingState", {"m_TimeRestrictionMultiplier": 8.0}),
    ("DunkingState", {"m_TimeRestrictionMultiplier": 8.0}),
]
# Quicker opponents for the later levels: a shorter stick timer while chasing and gathering
# (hand over hand sooner), a higher chance of the fast attack, fewer retreats to the defence
# holds. Tier 0 is the first opponent; figures/enemy_<tier>.json are the others. The race for
# the first ball is made fair by where the ball waits, not by a pause (docs/levels.md).
ENEMY_TIERS = [
    {"chase": 2.4, "prepare": 1.4, "fast": 30, "retreat": 25},
    {"chase": 2.3, "prepare": 1.35, "fast": 45, "retreat": 22},
    {"chase": 2.2, "prepare": 1.3, "fast": 60, "retreat": 20},
    {"chase": 2.05, "prepare": 1.3, "fast": 75, "retreat": 16},
    {"chase": 1.9, "prepare": 1.2, "fast": 90, "retreat": 12},
]


def enemy_template(tier):
    return "figures/enemy.json" if tier == 0 else "figures/enemy_%d.json" % tier


def enemy_states(tier=0):
    t = ENEMY_TIERS[tier]
    out = []
    for name, values in ENEMY_STATES:
        values = dict(values)
        if name == "ChasingBallState":
            values.update(m_TimeRestrictionMultiplier=t["chase"], m_FollowRandomPointChance=t["retreat"])
        elif name == "PreparingForThrowState":
            values["m_TimeRestrictionMultiplier"] = t["prepare"]
        out.append({"name": name, "components": [dict({"type": name}, **values)]})
    return out


HOLD_RADIUS = 0.25


def hold():
    # A trigger: hands find it with their sweep, bodies pass through it.
    return {"name": "Hold", "components": [
        {"type": "SphereCollider", "radius": HOLD_RADIUS, "isTrigger": True},
        {"type": "Stickable"}],
        "children": [{"name": "Mesh", "scale": [2 * HOLD_RADIUS] * 3, "components": [
            {"type": "MeshRenderer", "mesh": "Sphere", "colour": "#8a5a3c"}]}]}


FIGURE_Y = 1.4  # the frozen start pose stands on the floor

# The wall's face, and the solid block behind it: deep enough that no part moving at the
# steering's speeds crosses it within one step. The face keeps a hand's centre at most 0.25
# behind the holds' plane (z = 0): a hand deeper than that starts its sweep for a hold (at its
# z - 1) inside a hold right in front of it, and a hold overlapped at the start is never taken.
# The holds stand half out of the face.
WALL_FACE_Z = 0.25 + HAND_R
WALL_MESH_DEPTH = 0.5
WALL_SOLID_DEPTH = 4.0


def wall(y, width, height):
    mesh_z = WALL_FACE_Z + WALL_MESH_DEPTH / 2
    return {"name": "Wall", "position": [0, y, mesh_z], "children": [
        {"name": "Mesh", "scale": [width, height, WALL_MESH_DEPTH],
         "components": [{"type": "MeshRenderer", "mesh": "Box", "colour": "#c9b79c"}]},
        {"name": "Face", "position": [0, 0, WALL_SOLID_DEPTH / 2 - WALL_MESH_DEPTH / 2],
         "components": [{"type": "BoxCollider", "size": [width, height, WALL_SOLID_DEPTH]}]}]}


def level(name, holds, top, enemy_x=None, wall_width=14.0, game_type=1, needed=1, placeholders=False, player_x=0.0,
          enemy_tier=0):
    """A wall of holds over a floor. The figure starts standing, its start jump takes its hands
    to the first two holds, and the column of holds leads to a top hold."""
    children = [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 6]}],
         "children": [{"name": "Mesh", "scale": [30, 1, 6], "components": [
             {"type": "MeshRenderer", "mesh": "Box", "colour": "#7fa36b"}]}]},
        wall(top[1] / 2 + 1, wall_width, top[1] + 4),
    ]
    for i, (x, y) in enumerate(holds):
        children.append({"template": "figures/hold.json", "name": "Hold_%d" % i, "position": [x, y, 0]})
    children.append({"template": "figures/hold.json", "name": "Hold_Top", "position": [top[0], top[1], 0]})
    children.append({"template": "figures/player.json", "name": "Player", "position": [player_x, FIGURE_Y, 0]})
    if enemy_x is not None:
        for i, (x, y) in enumerate(START_HOLDS):
            children.append({"template": "figures/hold.json", "name": "EnemyHold_%d" % i,
                             "position": [x + enemy_x, y, 0]})
        children.append({"template": enemy_template(enemy_tier), "name": "Enemy", "position": [enemy_x, FIGURE_Y, 0]})
    goal = {"type": "LevelMainGoal", "m_GameType": game_type, "NeededScoreAmount": needed}
    if placeholders:
        # The ball and the opponent's helper come with their own levels of the game; until then
        # the first levels carry the objects the level root looks up, and the goal as a child.
        children.append({"name": "Ball", "position": [0, 2, 0], "components": [{"type": "Ball"}]})
        children.append({"name": "EnemyHelper", "components": [{"type": "EnemyLevelHelper"}]})
        children.append({"name": "Goal", "components": [goal]})
        return {"name": name, "components": [{"type": "Level"}], "children": children}
    return {"name": name, "components": [{"type": "Level"}, goal], "children": children}


# Where the start jump leaves the hands (measured: the apex of the jump comes at its end).
START_HOLDS = [(-0.7, 9.0), (0.6, 8.9)]


def column(step, count, dx, first):
    """Holds alternating left and right, `step` apart in height."""
    out = []
    y = first
    for i in range(count):
        out.append((-dx if i % 2 == 0 else dx, y))
        y += step
    return out


# ---- Ball, baskets and the closed play area ----------------------------------------------------
# The ball is a 1-unit sphere (the grabbing spring's connected anchor, 0.5 up in the ball's space,
# is its top, so a held ball hangs right under the hand). It moves in the climbing plane only.
BALL_RADIUS = 0.5
BALL_MASS = 0.6
# The ball's plane (its depth is frozen) keeps it just clear of the wall's face: in the holds'
# plane it dug 0.12 into the face, and the friction of that contact held a carried ball (and so
# the hand) fast, most of all with the figures' holding setup. (The tutorial's hanging ball keeps
# the holds' plane: its level's scripted tests pin it there.)
BALL_Z = -0.15
# How long a figure's hands wait after losing the ball before they may take it again.
PLAYER_BLOCK_TIME = 1.0
ENEMY_BLOCK_TIME = 1.5
SIDES = {"player": 0, "enemy": 1}
BASKET_COLOURS = {"player": "#338cff", "enemy": "#ff4d40"}


def grabbing_hand():
    return {"type": "GrabbingHand"}


def grabbing_handler(side):
    return {"type": "GrabbingHandler", "m_PlayerType": SIDES[side],
            "m_BlockTime": PLAYER_BLOCK_TIME if side == "player" else ENEMY_BLOCK_TIME}


def ball(kind="Ball"):
    """The ball: one collider on the Ball object itself, its mesh beside it, and the three
    effects. The tutorial's ball hangs where it is placed until a hand takes it."""
    return {"name": "Ball", "layer": BALL_LAYER, "components": [
        {"type": "Rigidbody", "mass": BALL_MASS, "isKinematic": True, "constraints": FREEZE_POSITION_Z},
        sphere(BALL_RADIUS),
        {"type": "MeshRenderer", "mesh": "Sphere", "colour": "#f07f1e"},
        {"type": kind, "m_IsKinematicOnStart": True}],
        "children": [
            effect("PoofVFX", "#ffffff", 24, 3.5, 0.3, 0.5),
            effect("TakeVFX", "#fff1a8", 16, 4.0, 0.16, 0.35),
            {"name": "OwnerVFX", "components": [{
                "type": "ParticleSystem", "looping": True, "burstCount": 0, "rateOverTime": 40,
                "startSpeed": 0.6, "startSize": 0.22, "startLifetime": 0.45, "startColor": "#ffffff",
                "shapeRadius": 0.45, "worldSpace": True}]},
        ]}


# A basket, drawn with its board on the -x side (a level turns it half round for the other
# side). Its origin is the centre of the hoop at rim height. The trigger that counts fills the
# hoop from just over the rim down; the "Collider" child (rim and net) is what the ball bounces
# off, and it is switched off for a second after each score so the ball drops through.
HOOP_HALF = 0.8


def basket(side):
    colour = BASKET_COLOURS[side]
    rim = [{"name": "Rim" + n, "position": [x, 0, 0], "layer": NET_LAYER, "components": [sphere(0.08)]}
           for n, x in (("Back", -HOOP_HALF), ("Front", HOOP_HALF))]
    net = [{"name": "Net" + n, "position": [s * 0.7, -0.45, 0], "rotation": [0, 0, s * 12], "layer": NET_LAYER,
            "components": [box([0.06, 0.8, 1.0])],
            "children": [{"name": "Mesh", "scale": [0.05, 0.8, 0.05],
                          "components": [{"type": "MeshRenderer", "mesh": "Box", "colour": "#f4f4f4"}]}]}
           for n, s in (("Back", -1), ("Front", 1))]
    return {"name": "Basket", "components": [
        {"type": "BoxCollider", "size": [1.2, 0.5, 1.2], "center": [0, -0.15, 0], "isTrigger": True},
        {"type": "Basket", "m_PlayerType": SIDES[side]}],
        "children": [
            {"name": "Collider", "children": rim + net},
            {"name": "Board", "position": [-HOOP_HALF - 0.2, 0.7, 0], "components": [box([0.14, 1.7, 1.2])],
             "children": [{"name": "Mesh", "scale": [0.14, 1.7, 1.2], "components": [
                 {"type": "MeshRenderer", "mesh": "Box", "colour": "#f2f2f2"}]}]},
            {"name": "Hoop", "rotation": [-25, 0, 0], "scale": [2 * HOOP_HALF] * 3, "components": [
                {"type": "MeshRenderer", "mesh": "Torus", "colour": colour}]},
            effect("DropVFX", colour, 30, 4.0, 0.2, 0.6),
        ]}


def static_box(name, position, size, colour=None):
    obj = {"name": name, "position": position, "components": [box(size)]}
    if colour:
        obj["children"] = [{"name": "Mesh", "scale": size, "components": [
            {"type": "MeshRenderer", "mesh": "Box", "colour": colour}]}]
    return obj


PLAY_AREA_BACK_Z = 0.75
PLAY_AREA_FRONT_Z = -3.0


def play_area(left, right, ceiling):
    """Side walls and a ceiling around the floor, deep enough in z that nothing slips round
    them and thick enough that a flung limb cannot pass through in one physics step: figures and
    ball stay in [left, right] x [0, ceiling]."""
    depth, t = 6.0, 4.0
    height = ceiling + t
    mid = (left + right) / 2
    return [
        # The back bound, flush with the wall's face; hands never get behind the holds' plane.
        static_box("Back", [mid, height / 2 - t / 2, PLAY_AREA_BACK_Z + t / 2], [right - left, height + t, t]),
        static_box("WallLeft", [left - t / 2, height / 2 - t / 2, 0], [t, height + t, depth], "#9c8a70"),
        static_box("WallRight", [right + t / 2, height / 2 - t / 2, 0], [t, height + t, depth], "#9c8a70"),
        static_box("Ceiling", [mid, ceiling + t / 2, 0], [right - left + 2 * t, t, depth]),
    ]


def front_pane(left, right, ceiling):
    """The front bound, an unseen pane between the camera and the figures, clear of a climbing
    figure's swing. A figure struck by a hazard keeps the mass and constraint it had when it was
    hit; hanging, that is no depth constraint, and without this pane it tumbled off the floor's
    front edge and fell for good. It comes after every other body of the level (hazards too),
    so those meet the physics in the same order as before it existed."""
    t = 4.0
    height = ceiling + t
    return static_box("Front", [(left + right) / 2, height / 2 - t / 2, PLAY_AREA_FRONT_Z - t / 2],
                      [right - left + 2 * t, height + t, t])


LOW_HOLD_Y = 1.2
# A hand only takes a hold that its sweep (from 1 unit in front of the hand point) does not
# overlap at its start; the wall's face keeps a hand's centre at most 0.25 deep, so a low hold a
# little back from the climbing plane is still taken. Not much: a hand is held where its sweep
# met the hold's surface, which may be as deep as the hold's centre, and low holds at 0.45 (set
# when the face was deeper) held a hand up to 0.08 inside the face for as long as it held.
LOW_HOLD_Z = 0.1


def low_holds(left, right, step=1.6):
    """A row of holds just above the floor, so a figure that fell can take hold again."""
    out, x, i = [], left + 0.8, 0
    while x <= right - 0.8 + 1e-6:
        out.append({"template": "figures/hold.json", "name": "LowHold_%d" % i,
                    "position": [round(x, 3), LOW_HOLD_Y, LOW_HOLD_Z]})
        x += step
        i += 1
    return out


def hold_grid(left, right, bottom, top, avoid, dx=1.6, dy=1.5, prefix="WallHold"):
    """Holds over a whole wall, every other row shifted by half a step; none closer than 1.1 to
    a point of `avoid` (start holds, the ball's shelf, the baskets)."""
    out, row, y = [], 0, bottom
    while y <= top + 1e-6:
        x = left + 0.8 + (dx / 2 if row % 2 else 0)
        col = 0
        while x <= right - 0.8 + 1e-6:
            if all((x - ax) ** 2 + (y - ay) ** 2 >= 1.1 ** 2 for ax, ay in avoid):
                out.append({"template": "figures/hold.json", "name": "%s_%d_%d" % (prefix, row, col),
                            "position": [round(x, 3), round(y, 3), 0]})
            x += dx
            col += 1
        y += dy
        row += 1
    return out


BALL_CLEAR = 2.2


def add_ball_game(lvl, area, ball_at, baskets, kind="Ball", shelf=True, extra_holds=(), waypoint=None):
    """Makes a level a game: the ball (on a small shelf unless it hangs), the baskets, the side
    walls and ceiling, the low holds and any extra holds. `baskets` maps a side to (x, y, flip);
    flip turns the basket round so its board is on the +x side."""
    left, right, ceiling = area
    # The bounds come first: the order bodies are made in is the order the physics meets them.
    lvl["children"] = play_area(left, right, ceiling) + lvl["children"]
    ch = lvl["children"]
    ch += low_holds(left, right)
    ch += list(extra_holds)
    bx, by = ball_at
    if shelf:
        ch.append(static_box("Shelf", [bx, by - BALL_RADIUS - 0.15, 0], [1.2, 0.3, 1.2], "#6d5a45"))
    ch.append({"template": "figures/tutorial_ball.json" if kind == "TutorialBall" else "figures/ball.json",
               "name": "Ball", "position": [bx, by, BALL_Z if shelf else 0]})
    for side, (x, y, flip) in baskets.items():
        obj = {"template": "figures/basket_%s.json" % side, "name": "Basket_" + side.capitalize(),
               "position": [x, y, 0]}
        if flip:
            obj["rotation"] = [0, 180, 0]
        ch.append(obj)
    if "enemy" in baskets:
        if waypoint:
            enemy_points(ch, ball_at, baskets["enemy"], waypoint, ENEMY_DUNK_HIGH, ENEMY_GATHER_FAR)
        else:
            enemy_points(ch, ball_at, baskets["enemy"])
        # The opponent counts as at the ball within 1.75 of it with a hand on a hold, but a hand
        # takes it only within 1.1: a hold between the two is where it stops for good, arriving
        # at the ball again and again without taking it. The player's start holds stay.
        ch[:] = [c for c in ch if not (
            c.get("template") == "figures/hold.json" and c["name"].startswith(("WallHold", "SideHold", "EnemyRung")) and
            (c["position"][0] - bx) ** 2 + (c["position"][1] - by) ** 2 < BALL_CLEAR ** 2)]
    if not any(c.get("name") == "EnemyHelper" for c in ch):
        ch.append({"name": "EnemyHelper", "components": [{"type": "EnemyLevelHelper"}]})
    lvl["_front"] = (left, right, ceiling)  # the pane is added when the level is written
    return lvl


# A ball that falls is caught by a rail under the ball's start, for the ball only (on the nets'
# layer, which the figures pass through): two planks slope down from the side walls and meet
# under the shelf, so a dropped ball rolls back to the middle of the wall instead of lying in a
# floor corner that a figure has to climb all the way down to (and that the opponent, which
# cannot climb down, hardly ever got out of). The low point is under the feet of figures hanging
# from their start holds: higher, a rolling ball stuck against the idle player's legs halfway
# down the slope. No hold lies in the ball's near ring round the low point, as at its start.
RAIL_DROP = 5.0     # the low point's ball centre, under the ball's start
RAIL_SLOPE = 13.0   # degrees
RAIL_THICK = 0.2
RAIL_UNDER = (2.6, 4.0)  # half width and depth of the holdless box under the low point


def add_ball_rail(lvl, area, ball_at, drop=RAIL_DROP, slope=RAIL_SLOPE):
    left, right, _ = area
    bx, by = ball_at
    # The planks' top faces meet where a resting ball touches both.
    rest = (bx, by - drop)
    t = math.tan(math.radians(slope))
    vy = rest[1] - BALL_RADIUS / math.cos(math.radians(slope))
    ch = lvl["children"]
    for name, end, sign in (("BallRailLeft", left, -1), ("BallRailRight", right, 1)):
        # From a little past the low point (the planks cross there) into the side wall.
        x0, x1 = bx - sign * 0.3, end + sign * 0.5
        length = abs(x1 - x0) / math.cos(math.radians(slope))
        # The plank's centre, half its thickness under the top face's middle.
        mx = (x0 + x1) / 2
        my = vy + sign * (mx - bx) * t
        nx, ny = -sign * math.sin(math.radians(slope)), math.cos(math.radians(slope))
        obj = static_box(name, [round(mx - nx * RAIL_THICK / 2, 3), round(my - ny * RAIL_THICK / 2, 3), BALL_Z],
                         [round(length, 3), RAIL_THICK, 1.0], "#e8e2d0")
        obj["rotation"] = [0, 0, round(sign * slope, 3)]
        obj["layer"] = NET_LAYER
        # The mesh is a thin rail in front of the wall, not the whole collider's depth.
        obj["children"][0]["scale"] = [round(length, 3), RAIL_THICK, 0.3]
        ch.append(obj)
    # Nor under it: a hand passes through the rail but the ball does not, so a figure that took
    # the ball from below hung there by it for good.
    def near(x, y):
        return ((x - rest[0]) ** 2 + (y - rest[1]) ** 2 < BALL_CLEAR ** 2 or
                (abs(x - rest[0]) < RAIL_UNDER[0] and rest[1] - RAIL_UNDER[1] < y < rest[1]))

    ch[:] = [c for c in ch if not (
        c.get("template") == "figures/hold.json" and c["name"].startswith(("WallHold", "SideHold", "EnemyRung")) and
        near(c["position"][0], c["position"][1]))]
    return lvl


# The opponent's points around its basket (x, y at rim height, flip: board on the +x side). It
# gathers with both hands on a hold above the hoop's open side, raises the ball high over the
# hoop (it counts as there within 1.75, so the point sits high enough that the hand is then above
# the rim) and pushes it down through it; the ball hangs under the hand. A stuck hand gets
# no pull, so no hold may lie where the dunking hand could stick within 1.75 of the dunk point:
# the holds near it are left out and the gather hold keeps its distance. The opponent may
# retreat to defence holds between the ball's start and its basket; each carries its anchor as
# its first child.
# Up over the near rim, from the hoop's centre toward the open side: right over the hoop the
# figure's own legs and arm hung in the ball's way down, and the ball rested on the arm beside
# the hand while the dunk stalled.
ENEMY_GATHER = (1.2, 1.9)
ENEMY_WAYPOINT = (2.6, 1.0)  # where the ladder turns toward the gather hold, same frame
# The throw point leans to the open side, so the hand that counts as arrived does not swing on
# over the board; the dunk point leans a little to the open side, clear of the board, and sits
# half a unit over the rim: the ball hangs that far under the hand, so it is in the
# hoop while the hand stays over the rim. Both as (toward the board, up) from the hoop's centre.
ENEMY_THROW = (0.0, 1.6)
ENEMY_DUNK = (-0.2, 0.5)
DUNK_CLEAR = 1.6            # no holds this close to the dunk point: the hoop stays clear
ENEMY_RUNG = 1.3            # spacing of the holds on the opponent's way to its basket
ENEMY_RAILS = (-0.8, 0.8)   # side holds of each rung, so a figure a little off the way finds holds


def defence_hold(name, position):
    h = hold()
    h["children"].insert(0, {"name": "Anchor"})
    return {"name": name, "position": [round(position[0], 3), round(position[1], 3), 0],
            "components": h["components"], "children": h["children"]}


# The later levels turn further out and lower, so the turn is more than 1.75 from the gather
# point: the gathering only counts as arrived on the gather hold itself, high enough for the dunk.
ENEMY_WAYPOINT_FAR = (3.2, 0.5)
ENEMY_GATHER_FAR = (2.3, 1.9)


# ... and dunk from higher up: the ball hangs half a unit under the hand, so it is in the hoop
# while the hand stays over the rim. A hand that follows the ball down into the net is caught
# there when it turns back for the ball.
ENEMY_DUNK_HIGH = (-0.2, 0.5)


def enemy_points(ch, ball_at, enemy_basket, waypoint=ENEMY_WAYPOINT, dunk_at=ENEMY_DUNK, gather=ENEMY_GATHER):
    bx, by, flip = enemy_basket
    side = -1 if flip else 1  # the open side of the hoop
    hands = (round(bx + side * gather[0], 3), round(by + gather[1], 3))
    away = -side
    dunk = (bx + away * dunk_at[0], by + dunk_at[1])
    ch[:] = [c for c in ch if c.get("template") != "figures/hold.json" or
             (c["position"][0] - dunk[0]) ** 2 + (c["position"][1] - dunk[1]) ** 2 >= DUNK_CLEAR ** 2]
    # A hand only finds holds near the straight way to its target, so a ladder of holds leads
    # from the ball's start to the gather hold, passing the hoop outside the clear zone; two of
    # its rungs are the defence holds.
    path = [ball_at, (bx + side * waypoint[0], by + waypoint[1]), hands]
    rungs = []
    for (ax, ay), (cx, cy) in zip(path, path[1:]):
        length = ((cx - ax) ** 2 + (cy - ay) ** 2) ** 0.5
        count = max(1, round(length / ENEMY_RUNG))
        nx, ny = -(cy - ay) / length, (cx - ax) / length  # across the way
        for i in range(1, count + 1):
            px, py = ax + (cx - ax) * i / count, ay + (cy - ay) * i / count
            rungs.append((px, py))
            if i < count or (cx, cy) != hands:
                rungs += [(px + o * nx, py + o * ny) for o in ENEMY_RAILS]
    rungs = [r for r in rungs if r != hands and (r[0] - dunk[0]) ** 2 + (r[1] - dunk[1]) ** 2 >= DUNK_CLEAR ** 2]
    # Defence holds on the way's middle line, a third and two thirds along.
    middle = [i for i in range(0, len(rungs), 1 + len(ENEMY_RAILS))]
    defence = {middle[len(middle) // 3], middle[(2 * len(middle)) // 3]} if len(middle) >= 3 else set()
    ch.append({"template": "figures/hold.json", "name": "EnemyGatherHold", "position": [hands[0], hands[1], 0]})
    for i, r in enumerate(rungs):
        if i in defence:
            ch.append(defence_hold("DefenceHold_%d" % len([d for d in defence if d < i]), r))
        else:
            ch.append({"template": "figures/hold.json", "name": "EnemyRung_%d" % i,
                       "position": [round(r[0], 3), round(r[1], 3), 0]})
    ch.append({"name": "EnemyHelper", "components": [
        {"type": "EnemyLevelHelper", "m_DefenceStickables": ["DefenceHold_%d" % i for i in range(len(defence))]}],
        "children": [
            {"name": "HandsPoint", "position": [hands[0], hands[1], 0]},
            {"name": "ThrowPoint", "position": [bx + away * ENEMY_THROW[0], by + ENEMY_THROW[1], 0]},
            {"name": "DunkPoint", "position": [dunk[0], dunk[1], 0]}]})


def arena(name, game_type, needed, width, ceiling, ball_at, baskets, enemy=True, kind="Ball", shelf=True,
          player_x=-2.5, enemy_x=2.5, enemy_tier=0, waypoint=None, column=(), rail=True):
    """A level with a hold-covered wall: the figures start side by side under their start holds,
    the ball waits between them and each side's basket hangs high on its own side. `column`:
    holds up from the player's start holds (relative to it), the top hold one step over them."""
    left, right = -width / 2, width / 2
    starts = [(x + player_x, y) for x, y in START_HOLDS] + [(x + player_x, y) for x, y in column]
    top = (player_x, column[-1][1] + 1.5) if column else (ball_at[0], ceiling - 1.2)
    avoid = starts + [(x + enemy_x, y) for x, y in START_HOLDS] + [ball_at, top] + \
        [(x, y) for x, y, _ in baskets.values()] + [(x, y + 0.8) for x, y, _ in baskets.values()]
    lvl = level(name, starts, top, enemy_x=enemy_x if enemy else None, wall_width=width,
                game_type=game_type, needed=needed, player_x=player_x, enemy_tier=enemy_tier)
    grid = hold_grid(left, right, LOW_HOLD_Y + 1.5, ceiling - 1.5, avoid)
    lvl = add_ball_game(lvl, (left, right, ceiling), ball_at, baskets, kind=kind, shelf=shelf, extra_holds=grid,
                        waypoint=waypoint)
    return add_ball_rail(lvl, (left, right, ceiling), ball_at) if rail else lvl



# ---- Hazards ------------------------------------------------------------------------------------
# Each hazard hurts through an Obstacle trigger on the part that moves; the rest is looks.
STEEL, DARK = "#c7ccd6", "#4a4f5c"


def obstacle_part(name, position, collider, meshes, extra=(), rotation=None):
    obj = {"name": name, "position": position, "components": [dict(collider, isTrigger=True), {"type": "Obstacle"}]
           + list(extra), "children": meshes}
    if rotation:
        obj["rotation"] = rotation
    return obj


def mesh(kind, scale, colour, position=(0, 0, 0), rotation=(0, 0, 0), name="Mesh"):
    return {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": kind, "colour": colour}]}


def saw(radius, teeth=8):
    """A disc in the local x-z plane (it spins about local y) with teeth round its rim."""
    out = [mesh("Cylinder", [2 * radius, 0.08, 2 * radius], STEEL, name="Disc"),
           mesh("Cylinder", [0.5 * radius, 0.14, 0.5 * radius], DARK, name="Hub")]
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        out.append(mesh("Box", [0.28 * radius, 0.06, 0.28 * radius], STEEL,
                        position=(round(radius * math.cos(a), 4), 0, round(radius * math.sin(a), 4)),
                        rotation=(0, round(-math.degrees(a) + 45, 3), 0), name="Tooth_%d" % i))
    return out


def spinning_blade():
    # The mount turns the blade's spin axis (local y) toward the camera.
    blade = obstacle_part("Blade", [0, 0, 0], sphere(0.6), saw(0.6),
                          extra=[{"type": "ObstacleSimpleRotator", "m_RotationTime": 1.2, "m_IsClockwise": True}])
    return {"name": "SpinningBlade", "children": [
        mesh("Cylinder", [0.16, 0.6, 0.16], DARK, position=(0, 0, 0.45), rotation=(90, 0, 0), name="Axle"),
        {"name": "Mount", "rotation": [90, 0, 0], "children": [blade]}]}


GRINDER_REACH = 1.4


def moving_grinder():
    spinner = {"name": "Mount", "rotation": [90, 0, 0], "children": [{
        "name": "Spinner", "components": [{"type": "ObstacleSimpleRotator", "m_RotationTime": 0.6,
                                           "m_IsClockwise": False}], "children": saw(0.45, 6)}]}
    grinder = obstacle_part("small moving grinder", [GRINDER_REACH, 0, 0], sphere(0.45), [spinner])
    return {"name": "MovingGrinder", "components": [
        {"type": "SmallMovingGrinder", "m_MovingTime": 1.8, "m_FirstPointDelay": 0.5, "m_SecondPointDelay": 0.5}],
        "children": [mesh("Box", [2 * GRINDER_REACH + 0.4, 0.12, 0.12], DARK, position=(0, 0, 0.2), name="Rail"),
                     grinder]}


AXE_LENGTH = 2.3


def swing_axe():
    # Rests pointing sideways ((0, 0, -90)); the swing takes it through the bottom to the other side.
    head = obstacle_part("Head", [0, -AXE_LENGTH, 0], box([1.0, 0.6, 0.4]),
                         [mesh("Box", [1.0, 0.6, 0.12], STEEL), mesh("Box", [1.05, 0.1, 0.14], DARK, (0, -0.3, 0),
                                                                     name="Edge")])
    arm = {"name": "swing axe", "rotation": [0, 0, -90], "children": [
        mesh("Box", [0.12, AXE_LENGTH, 0.12], "#7a5a3a", position=(0, -AXE_LENGTH / 2, 0), name="Handle"), head]}
    return {"name": "SwingAxe", "components": [{"type": "SwingAxe", "m_SwingTime": 1.3, "m_StandingDelay": 0.6}],
            "children": [mesh("Sphere", [0.35, 0.35, 0.35], DARK, name="Pivot"), arm]}


# Where each hazard can reach, relative to its origin: holds there would be traps.
HAZARD_REACH = {
    "spinning_blade": [(0, 0, 1.0)],
    "moving_grinder": [(x / 2.0, 0, 0.9) for x in range(-3, 4)],
    "swing_axe": [(round(AXE_LENGTH * math.sin(math.radians(a)), 3), round(-AXE_LENGTH * math.cos(math.radians(a)), 3),
                   0.9) for a in range(-90, 91, 30)],
}


def write_hazards():
    write("figures/hazard_spinning_blade.json", spinning_blade())
    write("figures/hazard_moving_grinder.json", moving_grinder())
    write("figures/hazard_swing_axe.json", swing_axe())


def add_hazards(lvl, hazards):
    """Places hazards (kind, x, y) and takes away the holds they sweep over."""
    danger = [(x + dx, y + dy, r) for kind, x, y in hazards for dx, dy, r in HAZARD_REACH[kind]]

    def clear(c):
        if c.get("template") != "figures/hold.json" or not c["name"].startswith(("WallHold", "SideHold")):
            return True
        hx, hy = c["position"][0], c["position"][1]
        return all((hx - x) ** 2 + (hy - y) ** 2 >= r * r for x, y, r in danger)

    lvl["children"] = [c for c in lvl["children"] if clear(c)]
    for i, (kind, x, y) in enumerate(hazards):
        lvl["children"].append({"template": "figures/hazard_%s.json" % kind, "name": "Hazard_%d" % i,
                                "position": [x, y, -0.1]})
    return lvl


# ---- The tutorial level -------------------------------------------------------------------------
def arrow_model(colour):
    """A downward arrow in the x-y plane; its object turns to face the camera."""
    return {"name": "Pointer", "children": [{"name": "Mesh", "scale": [1.6, 1.6, 1.6], "components": [{
        "type": "MeshRenderer", "colour": colour,
        "vertices": [[-0.3, 0.15, 0], [0.3, 0.15, 0], [0, -0.35, 0],
                     [-0.11, 0.7, 0], [0.11, 0.7, 0], [0.11, 0.15, 0], [-0.11, 0.15, 0]],
        "triangles": [0, 1, 2, 3, 4, 5, 3, 5, 6]}]}]}


def add_tutorial(lvl, first, second, basket_point, ball_at):
    """The hints' three points on the level root, an arrow over the ball and one over the basket.
    No front pane: the tutorial has no hazards, so nothing strikes a figure there, and its
    scripted and bot tests pin the level's physics exactly (any body more changes them)."""
    lvl.pop("_front", None)
    lvl["components"].append({"type": "TutorialHelper", "FirstMovingPoint": "TutorialPoints/FirstMovingPoint",
                              "SecondMovingPoint": "TutorialPoints/SecondMovingPoint",
                              "BasketPoint": "TutorialPoints/BasketPoint"})
    lvl["children"].append({"name": "TutorialPoints", "children": [
        {"name": "FirstMovingPoint", "position": [first[0], first[1], 0]},
        {"name": "SecondMovingPoint", "position": [second[0], second[1], 0]},
        {"name": "BasketPoint", "position": [basket_point[0], basket_point[1], 0]}]})
    lvl["children"].append({"name": "TutorialArrow", "position": [ball_at[0], ball_at[1] + 1.5, -0.6],
                            "components": [{"type": "TutorialArrow"}], "children": [arrow_model("#ffd34d")]})
    lvl["children"].append({"name": "BasketPointer", "position": [basket_point[0], basket_point[1] + 1.2, -0.6],
                            "components": [{"type": "BasketPointer"}], "children": [arrow_model("#3f8cff")]})
    return lvl


def write(rel, data):
    if rel.startswith("levels/"):
        if "_front" in data:
            data["children"].append(front_pane(*data.pop("_front")))
        data = dress_level(check_routes(data), rel)
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("figures/player.json", figure("player"))
    write("figures/enemy.json", figure("enemy"))
    for tier in range(1, len(ENEMY_TIERS)):
        write(enemy_template(tier), figure("enemy", tier))
    write("figures/hold.json", hold())
    write_hold_looks()
    write_ball_content()
    # The first levels of the catalogue: short walls to learn the hand-over-hand move.
    # Level 4, training: a short column of holds to the basket, the ball on a shelf beside it.
    c1 = column(1.3, 3, 0.45, 10.3)
    top1 = c1[-1][1] + 1.3
    write_hazards()
    write("levels/climb_1.json", add_ball_game(
        level("Level_Climb_1", START_HOLDS + c1, (0.0, top1)), (-7.0, 7.0, top1 + 3.0), (-2.4, 11.2),
        {"player": (3.0, top1 - 1.0, True)},
        extra_holds=hold_grid(-7.0, -1.6, LOW_HOLD_Y + 1.5, top1 + 1.0, [(-2.4, 11.2)], prefix="SideHold") +
        hold_grid(1.6, 7.0, LOW_HOLD_Y + 1.5, top1 + 1.0, [(3.0, top1 - 1.0), (3.0, top1 - 0.2)],
                  prefix="SideHoldR")))
    write_ball_levels()


def write_ball_content():
    write("figures/ball.json", ball())
    write("figures/tutorial_ball.json", ball("TutorialBall"))
    write("figures/basket_player.json", basket("player"))
    write("figures/basket_enemy.json", basket("enemy"))


def write_ball_levels():
    # Level 1 teaches: the tutorial's ball hangs beside the start holds, the basket is up right.
    write("levels/level_1.json", add_tutorial(
        arena("Level_1", 1, 1, 12.0, 18.0, (-2.4, 10.6), {"player": (3.4, 14.2, True)},
              enemy=False, kind="TutorialBall", shelf=False, player_x=0.0, rail=False),
        first=(-1.2, 10.2), second=(0.4, 10.2), basket_point=(3.4, 15.0), ball_at=(-2.4, 10.6)))
    # The competition levels start the ball one drag from the player's right hand and several
    # moves from the opponent's: its hand is at a ball within its reach a fifth of a second after
    # the start, so the race is the level's to make fair. The player's basket is the nearer.
    # They score once, so a dropped ball costs little: no ball rail.
    write("levels/level_2.json", arena("Level_2", 0, 1, 18.0, 18.0, (-0.7, 10.0),
                                       {"player": (-5.0, 12.8, False), "enemy": (6.6, 12.6, True)},
                                       player_x=-2.5, enemy_x=3.2, rail=False))
    write("levels/level_3.json", arena("Level_3", 0, 1, 18.0, 18.0, (-0.6, 10.2),
                                       {"player": (-5.6, 13.8, False), "enemy": (6.6, 13.2, True)},
                                       player_x=-2.5, enemy_x=3.2, rail=False))
    write_hazard_levels()


def write_hazard_levels():
    # The levels after the climbing walls: the same arena with hazards on both sides, those on
    # the opponent's side clear of its way (it cannot dodge, and a struck opponent hung still or
    # tumbled across the wall until the level's time ran out).
    baskets = {"player": (-5.6, 13.4, False), "enemy": (6.6, 13.2, True)}
    # The grinder guards the short cut straight up from the ball; the way round is below it.
    hazards = [("moving_grinder", -3.0, 17.4), ("spinning_blade", -8.0, 7.4)]
    # No ball rail. With it (and with each other change tried here: another gather point, a
    # slower first opponent) the climb test's random presses on this level (seed 7) pressed the
    # figure against the foot of the wall, a part 0.1 to 0.24 into its face: an edge of the figure
    # physics that the new trajectories reached.
    lvl = arena("Level_Hazard_1", 0, 2, 18.0, 18.0, (-0.7, 10.0), baskets, player_x=-2.5, enemy_x=3.2, rail=False)
    clear_of_opponent(lvl, hazards)
    write("levels/hazard_1.json", add_hazards(lvl, hazards))
    # The axe swings over the player's basket, a blade guards the way over the top. (A second
    # blade low beside the basket's approach hit the bot in 15 of 20 runs.)
    hazards = [("swing_axe", -6.4, 19.4), ("spinning_blade", -2.2, 17.2)]
    lvl = arena("Level_Hazard_2", 0, 2, 18.0, 21.0, (-0.6, 10.1), {"player": (-5.6, 13.2, False), "enemy": (6.8, 13.6, True)},
                player_x=-2.5, enemy_x=3.2, enemy_tier=1)
    clear_of_opponent(lvl, hazards)
    write("levels/hazard_2.json", add_hazards(lvl, hazards))

    write_wall_levels()


# ---- The later levels ---------------------------------------------------------------------------
# Walls with holes carved out of the hold grid, so the straight way up is not there and a climb
# means picking a way round; hazards guard the short cuts; the ball sits off the start height,
# and the opponent gets quicker (ENEMY_TIERS). The opponent's ladder and the low holds are never
# carved, so it always has its way and a fallen figure can always take hold again.
REACH = 2.3  # the longest hand move between two holds the figures make reliably


def carve(lvl, holes, shown=True):
    """Takes the wall's grid holds out of circles (x, y, r) and boxes (x0, y0, x1, y1)."""
    def inside(x, y):
        for h in holes:
            if len(h) == 3 and (x - h[0]) ** 2 + (y - h[1]) ** 2 < h[2] ** 2:
                return True
            if len(h) == 4 and h[0] <= x <= h[2] and h[1] <= y <= h[3]:
                return True
        return False

    lvl["children"] = [c for c in lvl["children"] if not (
        c.get("template") == "figures/hold.json" and c["name"].startswith("WallHold") and
        inside(c["position"][0], c["position"][1]))]
    if shown:
        lvl.setdefault("_holes", []).extend(holes)  # the look paints them (dress_level)
    return lvl


def check_routes(lvl, ball_at=None, basket=None):
    """Every hold of the wall can be reached hand over hand from the low holds (grid holds that
    cannot are taken away), and the ball and the player's basket from the holds: a fallen figure
    is never stuck and the goal is there."""
    holds = [(c["position"][0], c["position"][1], c["name"]) for c in lvl["children"]
             if c.get("template") == "figures/hold.json" or c.get("name", "").startswith("DefenceHold")]
    seen = {i for i, h in enumerate(holds) if h[2].startswith("LowHold")}
    todo = list(seen)
    while todo:
        i = todo.pop()
        for j, h in enumerate(holds):
            if j not in seen and (h[0] - holds[i][0]) ** 2 + (h[1] - holds[i][1]) ** 2 <= REACH ** 2:
                seen.add(j)
                todo.append(j)
    lost = {h[2] for i, h in enumerate(holds) if i not in seen}
    # A grid hold that the carving or a hazard cut off is only a trap: it goes.
    spare = ("WallHold", "SideHold")
    lvl["children"] = [c for c in lvl["children"] if not (c.get("name", "").startswith(spare) and c["name"] in lost)]
    lost = sorted(n for n in lost if not n.startswith(spare))
    assert not lost, "%s: holds out of reach: %s" % (lvl["name"], lost)
    holds = [h for h in holds if h[2] not in lost]
    for what, (x, y) in (("ball", ball_at), ("basket", basket)) if ball_at else ():
        assert any((h[0] - x) ** 2 + (h[1] - y) ** 2 <= (REACH + 0.6) ** 2 for h in holds), \
            "%s: no hold near the %s" % (lvl["name"], what)
    return lvl


# A figure reaches this far round the hold of its hand (arms, legs, the swing of a move).
FIGURE_SPAN = 2.4


def clear_of_opponent(lvl, hazards):
    """The opponent cannot dodge: no hazard may reach its way to the ball and to its basket. A
    figure hit once stops following its hands for the rest of the level, and the opponent then
    often hangs still."""
    way = [(c["position"][0], c["position"][1], c["name"]) for c in lvl["children"]
           if c.get("name", "").startswith(("EnemyRung", "EnemyGatherHold", "DefenceHold", "EnemyHold"))]
    start = next((c["position"] for c in lvl["children"] if c.get("name") == "Enemy"), None)
    ball_at = next(c["position"] for c in lvl["children"] if c.get("name") == "Ball")
    if start:
        sx, sy = start[0], START_HOLDS[0][1]
        way += [(sx + (ball_at[0] - sx) * i / 8, sy + (ball_at[1] - sy) * i / 8, "the way to the ball") for i in range(9)]
    for kind, hx, hy in hazards:
        for dx, dy, r in HAZARD_REACH[kind]:
            for x, y, n in way:
                d = ((hx + dx - x) ** 2 + (hy + dy - y) ** 2) ** 0.5
                assert d >= r + FIGURE_SPAN, "%s: the %s at (%s, %s) reaches %s (%.2f)" % (lvl["name"], kind, hx, hy, n, d)


def wall_level(file, name, game_type, needed, width, ceiling, ball_at, baskets, holes=(), hazards=(), tier=0,
               enemy=True, pocket=True, player_x=-2.5, enemy_x=2.5, column=(), rail=True):
    lvl = arena(name, game_type, needed, width, ceiling, ball_at, baskets, enemy=enemy, enemy_tier=tier,
                player_x=player_x, enemy_x=enemy_x, column=column, rail=rail)
    # No wall holds under and beside a hoop: a figure hanging there has its arms in the net and
    # under the board, and the bot stayed stuck in that pocket for a minute at a time. The way
    # in is from above the rim. (Levels 9 and 11 keep their holds there: with the hole below the
    # basket as well, the way round grew too long for the bot to win in time.)
    pockets = [(x - 1.7, y - 2.4, x + 1.7, y + 0.4) for x, y, _ in baskets.values()] if pocket else []
    carve(lvl, list(holes))
    carve(lvl, pockets, shown=False)
    clear_of_opponent(lvl, hazards)
    add_hazards(lvl, list(hazards))
    check_routes(lvl, ball_at, baskets["player"][:2])
    write("levels/" + file, lvl)


def write_wall_levels():
    # 5: competition to 2, the first against the clock of two baskets: holes either side of the
    # middle leave a column to climb, each basket up on its own side.
    wall_level("climb_2.json", "Level_Climb_2", 0, 2, 20.0, 19.0, (-0.7, 10.1),
               {"player": (-5.4, 12.8, False), "enemy": (7.2, 13.6, True)},
               holes=[(-4.0, 15.6, 1.4), (4.4, 15.8, 1.4)], tier=0, player_x=-2.5, enemy_x=3.2,
               column=column(1.5, 3, 0.6, 10.4))
    # 8: training to 2; the ball waits over a hole in the wall's middle: go round it.
    wall_level("gap.json", "Level_Gap", 1, 2, 18.0, 19.0, (1.4, 13.4), {"player": (-5.4, 13.6, False)},
               holes=[(0.4, 10.8, 2.4)], enemy=False)
    # 9: competition to 2; a band of bare wall cuts the player's side below its basket, a blade
    # guards the short way over it.
    wall_level("divide.json", "Level_Divide", 0, 2, 20.0, 19.0, (-0.8, 10.2),
               {"player": (-6.0, 14.2, False), "enemy": (7.2, 13.4, True)},
               holes=[(-10.0, 11.2, -6.0, 12.2)], hazards=[("spinning_blade", -8.4, 8.6)], tier=1,
               pocket=False, player_x=-2.5, enemy_x=3.2)
    # 10: training to 2 in a tall narrow shaft: the ball up the middle, the basket beside it; the
    # axe and the grinder guard the ways over the top.
    wall_level("shaft.json", "Level_Shaft", 1, 2, 12.0, 21.0, (0.6, 13.0), {"player": (-3.2, 12.0, False)},
               hazards=[("swing_axe", 3.2, 19.4), ("moving_grinder", -2.8, 16.8)], enemy=False, player_x=0.0)
    # 11: competition to 2; the baskets low on the far sides, a hole over the start and a blade
    # over the hole. (With the baskets swapped, so the figures crossed, the opponent alone won 13
    # of 20 and the newcomer 9 of 20.)
    wall_level("crossing.json", "Level_Crossing", 0, 2, 20.0, 19.0, (-0.7, 10.2),
               {"player": (-7.0, 12.2, False), "enemy": (7.6, 12.6, True)},
               holes=[(2.2, 14.4, 1.3)], hazards=[("spinning_blade", 2.2, 17.6)], tier=2, pocket=False,
               player_x=-2.5, enemy_x=3.2)
    # 12: training to 2; holes leave islands of holds, blades sit in two of the gaps.
    wall_level("islands.json", "Level_Islands", 1, 2, 18.0, 19.0, (2.4, 11.4), {"player": (-4.8, 13.2, False)},
               holes=[(-3.8, 11.8, 1.2), (0.4, 15.4, 1.4), (5.6, 9.2, 1.3)],
               hazards=[("spinning_blade", 0.4, 15.4), ("spinning_blade", 5.6, 9.2)], enemy=False, player_x=0.0,
               rail=False)
    # 13: competition to 2 on a narrow wall: a hole under the player's basket, a grinder over it.
    wall_level("spire.json", "Level_Spire", 0, 2, 16.0, 20.0, (-0.5, 10.2),
               {"player": (-4.6, 13.0, False), "enemy": (5.6, 14.6, True)},
               holes=[(-3.6, 12.4, 1.0)], hazards=[("moving_grinder", -5.0, 17.8)], tier=2,
               player_x=-2.5, enemy_x=3.2)
    # 14: competition to 3 against a quicker opponent; a grinder and an axe guard the short ways
    # to the player's basket.
    wall_level("run.json", "Level_Run", 0, 2, 20.0, 20.0, (-0.8, 10.1),
               {"player": (-6.0, 13.0, False), "enemy": (7.4, 13.6, True)},
               hazards=[("swing_axe", -4.0, 18.6), ("moving_grinder", -8.4, 4.2), ("spinning_blade", -1.2, 16.2)],
               tier=3, player_x=-2.5, enemy_x=3.2)
    # 15: competition to 3 on the widest wall against the quickest opponent, every hazard kind
    # on the player's side.
    wall_level("summit.json", "Level_Summit", 0, 2, 22.0, 20.0, (-0.9, 10.2),
               {"player": (-6.2, 13.6, False), "enemy": (8.0, 14.0, True)},
               holes=[(-4.6, 15.8, 1.2)],
               hazards=[("swing_axe", -6.2, 19.2), ("moving_grinder", -9.2, 10.6), ("spinning_blade", -1.0, 17.6)],
               tier=4, player_x=-2.5, enemy_x=3.2)


# ---- Look ---------------------------------------------------------------------------------------
# Dressing is looks only (meshes, no colliders): each level gets a theme by its name, a panelled
# wall, a hall behind and around it that fills every screen at any climbing height, and holds of
# a few shapes and colours. It runs when a level is written, after the game logic placed its holds.
def scene_components(kind):
    with open(os.path.join(ROOT, "scene.json")) as f:
        scene = json.load(f)
    stack = list(scene["objects"])
    while stack:
        o = stack.pop()
        stack.extend(o.get("children", []))
        for c in o.get("components", []):
            if c.get("type") == kind:
                yield c


# The themes are the scene's (LevelLook, which repaints each level by its number at run time, so
# past the catalogue's end neighbours differ too); a level is written in the theme of its place
# in the catalogue, so the files look as they play.
THEMES = next(scene_components("LevelLook"))["m_Themes"]
CATALOGUE = [p.lstrip("@") for p in next(scene_components("LevelManager"))["m_Levels"]]
HOLD_LOOKS = [
    # name, mesh, scale, rotation, colour
    ("hold.json", "Sphere", [0.5, 0.4, 0.32], [0, 0, 0], "#f1ede2"),
    ("hold_jug.json", "Capsule", [0.26, 0.24, 0.3], [0, 0, 90], "#44c767"),
    ("hold_crimp.json", "Box", [0.46, 0.26, 0.24], [0, 0, 18], "#a66bf0"),
    ("hold_pinch.json", "Capsule", [0.3, 0.22, 0.3], [0, 0, -35], "#e455c8"),
    ("hold_sloper.json", "Sphere", [0.56, 0.34, 0.26], [0, 0, 25], "#2ec4c0"),
]
# Each level shows two of the hold looks, most holds in the first: the levels of the catalogue
# differ at a glance, and a wall does not read as one field of every colour. Neighbours never
# share their main look.
HOLD_PAIRS = [(0, 1), (2, 4), (1, 3), (4, 0), (3, 2), (1, 4), (0, 2), (3, 1), (2, 0), (4, 3), (0, 3), (2, 1),
              (4, 2), (3, 0), (1, 2)]
PANEL = 2.0  # wall panels, units across


def shade(colour, f):
    v = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % max(0, min(255, round(c * f))) for c in v)


def look_mesh(name, kind, scale, colour, position=(0, 0, 0), rotation=(0, 0, 0)):
    return {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": kind, "colour": colour}]}


def hold_look(kind, scale, rotation, colour):
    h = hold()
    h["children"] = [look_mesh("Mesh", kind, scale, colour, rotation=rotation),
                     look_mesh("Bolt", "Sphere", [0.09, 0.09, 0.09], "#2a2a30", position=(0, 0, -0.16))]
    return h


def write_hold_looks():
    for name, kind, scale, rotation, colour in HOLD_LOOKS:
        write("figures/" + name, hold_look(kind, scale, rotation, colour))


def level_seed(name):
    return sum((i + 1) * ord(ch) for i, ch in enumerate(name))


def paint(mesh, theme, slot, f=1.0):
    # The theme's colour now, and the mark by which the game repaints it in another theme.
    mesh["components"][0]["colour"] = shade(theme[slot], f)
    mesh["components"].append({"type": "LookPaint", "slot": slot, "shade": f})
    return mesh


def themed(name, kind, scale, theme, slot, f=1.0, **place):
    return paint(look_mesh(name, kind, scale, "#ffffff", **place), theme, slot, f)


def dress_side_wall(c, theme):
    # Slats and bands on the bound's face toward the camera, so the strips beside the wall that a
    # tablet shows are not flat slabs.
    w, h, d = next(m for m in c["children"] if m["name"] == "Mesh")["scale"]
    for i, x in enumerate((-w / 3, 0.0, w / 3)):
        c["children"].append(themed("Slat_%d" % i, "Box", [0.35, h, 0.1], theme, "side", 1.25,
                                    position=(round(x, 3), 0, -d / 2 - 0.04)))
    for i in range(int(h // 5)):
        y = -h / 2 + 2.5 + 5 * i
        c["children"].append(themed("Band_%d" % i, "Box", [w, 0.3, 0.1], theme, "side", 0.75,
                                    position=(0, round(y, 3), -d / 2 - 0.05)))


def dress_level(lvl, rel):
    seed = level_seed(lvl["name"])
    place = CATALOGUE.index(rel) if rel in CATALOGUE else seed
    theme = THEMES[place % len(THEMES)]
    ch = lvl["children"]
    pair = HOLD_PAIRS[place % len(HOLD_PAIRS)]

    def look_of(k):
        return HOLD_LOOKS[pair[0] if (k * 7 + seed) % 3 else pair[1]]

    k = 0
    for c in ch:
        if c.get("template") == "figures/hold.json":
            c["template"] = "figures/" + look_of(k)[0]
            k += 1
        elif c.get("name", "").startswith("DefenceHold"):
            _, kind, scale, rotation, colour = look_of(k)
            c["children"] = [m for m in c["children"] if m["name"] == "Anchor"] + \
                hold_look(kind, scale, rotation, colour)["children"]
            k += 1
        elif c.get("name") in ("WallLeft", "WallRight"):
            for m in c.get("children", []):
                paint(m, theme, "side")
            dress_side_wall(c, theme)
        elif c.get("name") == "Floor":
            for m in c.get("children", []):
                paint(m, theme, "floor")
    # The holes carved out of the hold grid read as dark recesses, so a level's shape shows from
    # its first frame and not only as missing holds. Looks only: no collider.
    for i, h in enumerate(lvl.pop("_holes", [])):
        if len(h) == 3:
            ch.append(themed("Hole_%d" % i, "Cylinder", [2 * h[2], 0.02, 2 * h[2]], theme, "grout", 0.55,
                             position=(h[0], h[1], WALL_FACE_Z - 0.06), rotation=(90, 0, 0)))
        else:
            ch.append(themed("Hole_%d" % i, "Box", [h[2] - h[0], h[3] - h[1], 0.02], theme, "grout", 0.55,
                             position=((h[0] + h[2]) / 2, (h[1] + h[3]) / 2, WALL_FACE_Z - 0.06)))
    wall = next(c for c in ch if c.get("name") == "Wall")
    mesh = wall["children"][0]
    paint(mesh, theme, "grout")
    width, height, depth = mesh["scale"]
    # Panels a little proud of the wall, each a shade off its neighbours, with grout lines between.
    cols, rows = max(1, round(width / PANEL)), max(1, round(height / PANEL))
    pw, ph = width / cols, height / rows
    for r in range(rows):
        for q in range(cols):
            f = 0.93 + 0.14 * (((r * 5 + q * 3 + seed) * 37) % 11) / 10.0
            wall["children"].append(themed(
                "Panel_%d_%d" % (r, q), "Box", [round(pw - 0.08, 3), round(ph - 0.08, 3), 0.06], theme, "panel",
                round(f, 3), position=(round(-width / 2 + pw * (q + 0.5), 3), round(-height / 2 + ph * (r + 0.5), 3),
                          -depth / 2 - 0.02)))
    wy = wall["position"][1]
    top = wy + height / 2
    # The hall: a far wall with trim bands and pillars, a ceiling beam over the wall, and a wide
    # floor, big enough that the camera never sees past them.
    hall = {"name": "Backdrop", "children": [
        themed("HallWall", "Box", [260, 200, 1], theme, "hall", position=(0, 60, 30)),
        themed("HallFloor", "Box", [260, 1, 80], theme, "floor", 0.7, position=(0, -0.52, 28)),
        themed("HallFloorFront", "Box", [260, 1, 30], theme, "floor", 0.85, position=(0, -0.53, -14)),
        themed("WallTop", "Box", [width + 20, 200, 1.2], theme, "grout", position=(0, top + 100 - 0.05, 1.6)),
        themed("WallCap", "Box", [width + 20, 0.5, 1.4], theme, "side", 1.3, position=(0, top, 0.9)),
    ]}
    for i, y in enumerate((8, 18, 30, 44)):
        hall["children"].append(themed("Trim_%d" % i, "Box", [260, 0.8, 0.5], theme, "trim", position=(0, y, 29.4)))
    for i, x in enumerate(range(-60, 61, 20)):
        hall["children"].append(themed("Pillar_%d" % i, "Box", [2.5, 200, 1.5], theme, "trim", 1.15,
                                       position=(x, 60, 29)))
    # Side walls round the play area, so the hall meets the wall instead of a gap.
    for side in (-1, 1):
        hall["children"].append(themed("Side_%d" % side, "Box", [20, 200, 1.2], theme, "side",
                                       position=(side * (width / 2 + 10), 98, 1.6)))
    # A crash mat along the foot of the wall, low enough not to hide a standing figure's feet.
    hall["children"].append(themed("Mat", "Box", [width, 0.12, 3.2], theme, "trim", 1.6, position=(0, 0.06, -1.2)))
    hall["children"].append(themed("MatEdge", "Box", [width, 0.14, 0.25], theme, "trim", 2.2,
                                   position=(0, 0.07, -2.8)))
    ch.append(hall)
    return lvl


if __name__ == "__main__":
    main()
