#!/usr/bin/python3
"""Packs the browser build's fonts: DejaVu Sans Bold as it is, and Noto Color Emoji cut down to
the emoji the scene names (the whole font is 11 MB; the cut one tens of kB).

  pack_fonts.py OUT_DIR        writes OUT_DIR/DejaVuSans-Bold.ttf and OUT_DIR/NotoColorEmoji.ttf
  pack_fonts.py --check DIR    fails, naming them, if the scene names emoji that DIR's packed
                               emoji font lacks (prints "N passed, N failed")
"""
import glob
import os
import re
import shutil
import subprocess
import sys

from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TEXT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"


def scene_code_points():
    """Every character above ASCII in the scene's files, and every sprite written "U+XXXX",
    by the file that names it first."""
    found = {}
    for path in sorted(glob.glob(os.path.join(ROOT, "scene", "*.json"))):
        where = os.path.relpath(path, ROOT)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for ch in text:
            if ord(ch) > 0x7F:
                found.setdefault(ord(ch), where)
        for m in re.finditer(r'"U\+([0-9A-Fa-f]{4,6})"', text):
            found.setdefault(int(m.group(1), 16), where)
    return found


def cmap(path):
    font = TTFont(path, lazy=True)
    try:
        return set(font.getBestCmap().keys())
    finally:
        font.close()


def emoji_needed():
    """The scene's characters the emoji font has (a sprite, or text followed by an emoji
    selector, is drawn from it even where the text font has the character too), and those the
    text font cannot draw, which only the emoji font may."""
    text, emoji = cmap(TEXT_FONT), cmap(EMOJI_FONT)
    return {cp: where for cp, where in scene_code_points().items() if cp in emoji or cp not in text}


def pack(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    shutil.copyfile(TEXT_FONT, os.path.join(out_dir, os.path.basename(TEXT_FONT)))
    needed = emoji_needed()
    emoji = cmap(EMOJI_FONT)
    missing = sorted(cp for cp in needed if cp not in emoji)
    if missing:
        sys.exit("pack_fonts: no font has " + ", ".join(f"U+{cp:04X} ({needed[cp]})" for cp in missing))
    out = os.path.join(out_dir, os.path.basename(EMOJI_FONT))
    tmp = out + ".tmp"
    subprocess.run([sys.executable, "-m", "fontTools.subset", EMOJI_FONT, "--unicodes=" + ",".join(f"U+{cp:04X}" for cp in sorted(needed)),
                    "--output-file=" + tmp, "--no-hinting", "--drop-tables+=GSUB,GPOS"], check=True)
    os.replace(tmp, out)
    print(f"pack_fonts: {len(needed)} emoji, {os.path.getsize(out)} bytes")


def check(packed_dir):
    needed = emoji_needed()
    have = cmap(os.path.join(packed_dir, os.path.basename(EMOJI_FONT)))
    missing = sorted(cp for cp in needed if cp not in have)
    for cp in missing:
        print(f"FAIL the scene names U+{cp:04X} ({chr(cp)}, {needed[cp]}), which the packed emoji font lacks")
    print(f"checked {len(needed)} emoji the scene names against the packed font")
    return missing


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        missing = check(sys.argv[2])
        print(f"{0 if missing else 1} passed, {1 if missing else 0} failed")
        sys.exit(1 if missing else 0)
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    pack(sys.argv[1])
