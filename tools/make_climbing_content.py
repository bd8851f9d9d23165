#!/usr/bin/env python3
"""Writes the climbing content: the two figure templates, the hold template and the climbing
levels, into content/figures/ and content/levels/ (level_1-3 and climb_*.json).

The player's figure and the opponent's come from one ragdoll description, so they never drift
apart; only the marker types of the root and the hands, the steering and the colours differ.
Run from anywhere: python3 tools/make_climbing_content.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# Physics layers. Hands sit on their own layer so the player's pick-up ray (the configuration's
# PlayerArm mask, 1 << ARM_LAYER) sees nothing else.
ARM_LAYER = 8
FREEZE_POSITION_Z = 1 << 3  # RigidbodyConstraints::FreezePositionZ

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
UPPER_ARM, LOWER_ARM, HAND_R = 0.5, 0.5, 0.13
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
    {"name": "spine.004", "pos": [0, 0.45, 0], "collider": capsule(0.2, 0.6, CAPSULE_Y), "mass": 3.0,
     "joint": ("", [0, -0.3, 0], [0, 1, 0], 30, 30, 20), "mesh": ("Capsule", [0.4, 0.3, 0.3], [0, 0, 0]),
     "colour": "shirt"},
    {"name": "head", "pos": [0, 1.0, 0], "collider": sphere(0.2), "mass": 1.5,
     "joint": ("spine.004", [0, -0.25, 0], [0, 1, 0], 35, 35, 30), "mesh": ("Sphere", [0.4, 0.4, 0.4], [0, 0, 0]),
     "colour": "skin"},
] + arm("L") + arm("R") + leg("L") + leg("R")

PELVIS = {"collider": box([0.45, 0.3, 0.25]), "mesh": ("Box", [0.45, 0.3, 0.25], [0, 0, 0]), "colour": "pants"}

COLOURS = {
    "player": {"shirt": "#2f7de1", "skin": "#f2c29b", "hand": "#ffd34d", "pants": "#27325a", "marker": "#ffd34d"},
    "enemy": {"shirt": "#e0483e", "skin": "#e8b48f", "hand": "#ff9a3d", "pants": "#4a2323", "marker": "#e0483e"},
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
    comps = [
        {"type": "Rigidbody", "mass": part["mass"], "useGravity": False, "isKinematic": True},
        part["collider"],
    ]
    connected, anchor, axis, swing1, swing2, twist = part["joint"]
    comps.append({"type": "RagdollJoint", "connectedBody": connected, "anchor": anchor, "axis": axis,
                  "swing1Limit": swing1, "swing2Limit": swing2, "twistLimit": twist})
    children = []
    if hand:
        comps.append({"type": kind["hand"]})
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


def figure(side):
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
    ]
    if side == "enemy":
        comps[-1]["ChanceToFastAttack"] = ENEMY_FAST_ATTACK
        comps += [{"type": "DesiredPositionChanger"}, {"type": "StateHandler"}]
    children = [effect("HitVFX", "#ffffff", 14, 3.0, 0.14, 0.45), mesh_child(PELVIS["mesh"], colours["pants"])]
    children += [part_object(p, colours, kind) for p in PARTS]
    children.append(display(colours))
    if side == "enemy":
        children += enemy_states()
    return {"name": "Player" if side == "player" else "Enemy", "components": comps, "children": children}


# The opponent's state machine: one child object per state, the first one starts. Each state's
# stick timer (the configuration's StickingTimeRange) is scaled by its multiplier: the opponent
# reaches for the ball and the gathering point briskly and takes its time only at the dunk.
ENEMY_STATES = [
    ("ChasingBallState", {"m_TimeRestrictionMultiplier": 1.0, "m_FollowRandomPointChance": 25}),
    ("IdleState", {}),
    ("PreparingForThrowState", {"m_TimeRestrictionMultiplier": 0.8}),
    ("ThrowingState", {"m_TimeRestrictionMultiplier": 0.8}),
    ("DunkingState", {"m_TimeRestrictionMultiplier": 1.0}),
]
ENEMY_FAST_ATTACK = 30


def enemy_states():
    return [{"name": name, "components": [dict({"type": name}, **values)]} for name, values in ENEMY_STATES]


HOLD_RADIUS = 0.25


def hold():
    # A trigger: hands find it with their sweep, bodies pass through it.
    return {"name": "Hold", "components": [
        {"type": "SphereCollider", "radius": HOLD_RADIUS, "isTrigger": True},
        {"type": "Stickable"}],
        "children": [{"name": "Mesh", "scale": [2 * HOLD_RADIUS] * 3, "components": [
            {"type": "MeshRenderer", "mesh": "Sphere", "colour": "#8a5a3c"}]}]}


FIGURE_Y = 1.4  # the frozen start pose stands on the floor


def level(name, holds, top, enemy_x=None, wall_width=14.0, game_type=1, needed=1, placeholders=False):
    """A wall of holds over a floor. The figure starts standing, its start jump takes its hands
    to the first two holds, and the column of holds leads to a top hold."""
    children = [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 6]}],
         "children": [{"name": "Mesh", "scale": [30, 1, 6], "components": [
             {"type": "MeshRenderer", "mesh": "Box", "colour": "#7fa36b"}]}]},
        {"name": "Wall", "position": [0, top[1] / 2 + 1, 1.0], "children": [{"name": "Mesh",
            "scale": [wall_width, top[1] + 4, 0.5],
            "components": [{"type": "MeshRenderer", "mesh": "Box", "colour": "#c9b79c"}]}]},
    ]
    for i, (x, y) in enumerate(holds):
        children.append({"template": "figures/hold.json", "name": "Hold_%d" % i, "position": [x, y, 0]})
    children.append({"template": "figures/hold.json", "name": "Hold_Top", "position": [top[0], top[1], 0]})
    children.append({"template": "figures/player.json", "name": "Player", "position": [0, FIGURE_Y, 0]})
    if enemy_x is not None:
        for i, (x, y) in enumerate(START_HOLDS):
            children.append({"template": "figures/hold.json", "name": "EnemyHold_%d" % i,
                             "position": [x + enemy_x, y, 0]})
        children.append({"template": "figures/enemy.json", "name": "Enemy", "position": [enemy_x, FIGURE_Y, 0]})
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


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("figures/player.json", figure("player"))
    write("figures/enemy.json", figure("enemy"))
    write("figures/hold.json", hold())
    # The first levels of the catalogue: short walls to learn the hand-over-hand move.
    write("levels/level_1.json", level("Level_1", START_HOLDS + column(1.3, 2, 0.4, 10.3), (0.0, 14.2),
                                       placeholders=True))
    write("levels/level_2.json", level("Level_2", START_HOLDS + column(1.4, 3, 0.5, 10.4), (0.0, 15.8),
                                       game_type=0, needed=2, placeholders=True))
    write("levels/level_3.json", level("Level_3", START_HOLDS + column(1.5, 3, 0.6, 10.5), (0.0, 16.5),
                                       game_type=0, needed=3, placeholders=True))
    c1 = column(1.4, 4, 0.5, 10.4)
    write("levels/climb_1.json", level("Level_Climb_1", START_HOLDS + c1, (0.0, c1[-1][1] + 1.4)))
    c2 = column(1.6, 5, 0.7, 10.5)
    write("levels/climb_2.json", level("Level_Climb_2", START_HOLDS + c2, (0.0, c2[-1][1] + 1.6), enemy_x=4.5,
                                       wall_width=20.0))


if __name__ == "__main__":
    main()
