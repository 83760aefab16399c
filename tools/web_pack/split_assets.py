#!/usr/bin/env python3
"""Splits the web page's file system in two: what the first scene needs stays in the folder
(packed into the start-up package at link time), and every texture it does not reach goes into
a second package that the page fetches while the game starts (src/platform/host/web/velmora_page.js).

The second package is one file: a little-endian uint32 with the length of a JSON list of
[path, size] pairs, that list, then the files' bytes in its order.
    split_assets.py DATA_FOLDER START_SCENE OUTPUT_FILE
"""
import json
import os
import sys


def reached_files(assets, scene):
    """Asset files the scene refers to, directly or through the files it names (materials, prefabs)."""
    seen = set()
    pending = [f"scenes/{scene}.json"]
    while pending:
        rel = pending.pop()
        if rel in seen or not os.path.isfile(os.path.join(assets, rel)):
            continue
        seen.add(rel)
        if not rel.endswith(".json"):
            continue
        with open(os.path.join(assets, rel), encoding="utf-8") as f:
            stack = [json.load(f)]
        while stack:
            node = stack.pop()
            if isinstance(node, dict):
                stack.extend(node.values())
            elif isinstance(node, list):
                stack.extend(node)
            elif isinstance(node, str) and node.endswith((".json", ".png")):
                pending.append(node)
    return seen


def main():
    data, scene, output = sys.argv[1:4]
    assets = os.path.join(data, "assets")
    if not os.path.isfile(os.path.join(assets, "scenes", scene + ".json")):
        sys.exit(f"split_assets: no scene {scene} in {assets}")
    needed = reached_files(assets, scene)
    moved = []
    for name in sorted(os.listdir(os.path.join(assets, "textures"))):
        rel = f"textures/{name}"
        if name.endswith(".png") and rel not in needed:
            moved.append(rel)
    entries = [[f"/assets/{rel}", os.path.getsize(os.path.join(assets, rel))] for rel in moved]
    header = json.dumps(entries, separators=(",", ":")).encode("utf-8")
    with open(output, "wb") as out:
        out.write(len(header).to_bytes(4, "little"))
        out.write(header)
        for rel in moved:
            path = os.path.join(assets, rel)
            with open(path, "rb") as f:
                out.write(f.read())
            os.remove(path)
    print(f"split_assets: {len(moved)} textures ({sum(e[1] for e in entries)} bytes) after the start; "
          f"{scene} keeps {len([r for r in needed if r.endswith('.png')])}")


if __name__ == "__main__":
    main()
