#!/usr/bin/env python3
"""Pre-builds the coin images of the coin wallet's CollectableSender.

The sender flies a fixed set of coin images; they are made here, once, not while the game runs:
content/hud/coin_image.json is the template of one coin image, and
content/hud/collectable_sender.json is the sender with COUNT copies of it as inactive children
named "Visual (i)", each SIZE units large and showing the sprite of the wallet's "Icon" image,
read from content/scene.json. That is what CollectableSender::addVisuals builds at edit time.

Rerun after changing the icon's sprite or the numbers below: python3 tools/make_coin_sender.py
"""
import json
import os
import re
import sys

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
COUNT = 10
SIZE = [52, 52]
SENDER = "hud/collectable_sender.json"
COIN = "hud/coin_image.json"


def find_wallet(objects):
    """The first object with a CollectableWallet component that places the sender."""
    for o in objects:
        types = [c.get("type") for c in o.get("components", [])]
        children = o.get("children", [])
        if "CollectableWallet" in types and any(ch.get("template") == SENDER for ch in children):
            return o
        found = find_wallet(children)
        if found:
            return found
    return None


def find_named(o, name):
    """Depth-first search below o, direct children first, like the game's FindDeepChild."""
    for ch in o.get("children", []):
        if ch.get("name") == name:
            return ch
    for ch in o.get("children", []):
        found = find_named(ch, name)
        if found:
            return found
    return None


def coin_image(name=None, sprite=None, active=True):
    o = {}
    if name:
        o["name"] = name
    if not active:
        o["active"] = False
    o["components"] = [
        {"type": "RectTransform", "m_SizeDelta": SIZE},
        {"type": "Image", "m_Sprite": sprite, "m_RaycastTarget": False},
        {"type": "CollectableVisualPart"},
    ]
    return o


def dump(data):
    """Indented JSON with short arrays of numbers kept on one line."""
    text = json.dumps(data, indent=2)
    return re.sub(r"\[([-0-9.,\s]+)\]", lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text)


def main():
    with open(os.path.join(CONTENT, "scene.json")) as f:
        scene = json.load(f)
    wallet = find_wallet(scene.get("objects", []))
    if not wallet:
        sys.exit("scene.json: no CollectableWallet places " + SENDER)
    icon = find_named(wallet, "Icon")
    images = [c for c in (icon or {}).get("components", []) if c.get("type") == "Image"]
    if not images or not images[0].get("m_Sprite"):
        sys.exit("scene.json: the coin wallet has no \"Icon\" image with a sprite")
    sprite = images[0]["m_Sprite"]

    template = coin_image(name="Visual")
    sender = {
        "name": "CollectableSender",
        "components": [
            {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
            {
                "type": "CollectableSender",
                "m_CollectableVisualPartTemplate": "@" + COIN,
                "m_Amount": COUNT,
                "m_Size": SIZE,
            },
        ],
        "children": [coin_image("Visual (%d)" % i, sprite, active=False) for i in range(COUNT)],
    }
    os.makedirs(os.path.join(CONTENT, "hud"), exist_ok=True)
    for rel, data in ((COIN, template), (SENDER, sender)):
        with open(os.path.join(CONTENT, rel), "w") as f:
            f.write(dump(data) + "\n")


if __name__ == "__main__":
    main()
