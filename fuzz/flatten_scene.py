#!/usr/bin/env python3
"""Writes the scene and its includes as one JSON file with no comments, as the fuzz target
reads a single file: a seed that holds the whole real scene.
    fuzz/flatten_scene.py scene/Game.json OUT.json"""
import json
import os
import sys


def strip_comments(text):
    out, i, n, in_str = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_str:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
            out.append(c)
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def merge(path, into):
    with open(path, encoding="utf-8") as f:
        doc = json.loads(strip_comments(f.read()))
    for key, value in doc.items():
        if key == "include":
            for name in value:
                merge(os.path.join(os.path.dirname(path), name), into)
        elif key == "objects":
            into.setdefault("objects", []).extend(value)
        elif key in ("materials", "animations", "templates") or isinstance(value, dict):
            into.setdefault(key, {}).update(value)
        else:
            into[key] = value


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    scene = {}
    merge(sys.argv[1], scene)
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        json.dump(scene, f, separators=(",", ":"))


if __name__ == "__main__":
    main()
