#!/usr/bin/python3
"""Draws the home-screen icons from the game's own drawing: the desktop build plays the start of
a seeded level by itself offscreen, and the icons are the square around the chain of balls
and the hoop ahead of it, scaled to 192 and 512 px.

  make_icons.py OUT_DIR [GAME]     GAME: the desktop executable (default build/release/chainroll)
"""
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def read_png(path):
    """8-bit RGB or RGBA, not interlaced (what the game writes) -> (w, h, rows of RGBA bytes)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and not interlace, "unexpected PNG kind"
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if bpp == 3:
            rgba = bytearray(w * 4)
            for x in range(w):
                rgba[x * 4:x * 4 + 3] = line[x * 3:x * 3 + 3]
                rgba[x * 4 + 3] = 255
            line = rgba
        rows.append(bytes(line))
    return w, h, rows


def write_png(path, size, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def square(w, h, rows, left, top, side, size):
    """The square (left, top, side) scaled to size x size by averaging (box filter)."""
    out = []
    for oy in range(size):
        y0, y1 = top + oy * side // size, top + max((oy + 1) * side // size, oy * side // size + 1)
        line = bytearray(size * 4)
        for ox in range(size):
            x0, x1 = left + ox * side // size, left + max((ox + 1) * side // size, ox * side // size + 1)
            acc, n = [0, 0, 0], 0
            for y in range(y0, y1):
                r = rows[y]
                for x in range(x0, x1):
                    acc[0] += r[x * 4]; acc[1] += r[x * 4 + 1]; acc[2] += r[x * 4 + 2]; n += 1
            line[ox * 4:ox * 4 + 4] = bytes([acc[0] // n, acc[1] // n, acc[2] // n, 255])
        out.append(bytes(line))
    return out


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    game = sys.argv[2] if len(sys.argv) == 3 else os.path.join(ROOT, "build", "release", "chainroll")
    with tempfile.TemporaryDirectory() as work:
        # The scene with its connectivity check pointed at a closed local port: nothing leaves.
        scene = os.path.join(work, "scene")
        shutil.copytree(os.path.join(ROOT, "scene"), scene)
        for path in glob.glob(os.path.join(scene, "*.json")):
            text = open(path, encoding="utf-8").read()
            open(path, "w", encoding="utf-8").write(text.replace("https://www.gstatic.com/generate_204", "http://127.0.0.1:9/"))
        env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen",
                   XDG_CACHE_HOME=os.path.join(work, "cache"))
        subprocess.run([game, "--offscreen", "--scene", os.path.join(scene, "Game.json"), "--seed", "1", "--autoplay",
                        "--prefs", os.path.join(work, "prefs.json"), "--seconds", "8.1", "--shots", work,
                        "--shot-every", "8"], env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shot = sorted(glob.glob(os.path.join(work, "shot_*.png")))[-1]
        w, h, rows = read_png(shot)
    # Eight seconds in, the chain rolls towards the first hoop in the middle of the view.
    side = w * 3 // 4
    left, top = (w - side) // 2, h * 49 // 100 - side // 2
    for size in (192, 512):
        write_png(os.path.join(out_dir, f"icon-{size}.png"), size, square(w, h, rows, left, top, side, size))


if __name__ == "__main__":
    main()
