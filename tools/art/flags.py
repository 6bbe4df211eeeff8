"""Country flags: copied from the Debian flag set at generation time (so the game never
needs the package), plus our own "onu" flag, the default before a country is known."""

import glob
import os
import shutil
import struct
import zlib

FLAG_DIR = "/usr/share/flags/countries/16x11"


def write_png(path, pixels, w, h):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def onu_flag():
    """16 x 11 like the others: light blue field, a white globe with a laurel hint."""
    blue, white = (91, 146, 229, 255), (255, 255, 255, 255)
    art = [
        "................",
        "......####......",
        ".....#.##.#.....",
        "....#..##..#....",
        "...#.######.#...",
        "...#...##...#...",
        "...#.######.#...",
        "....#..##..#....",
        ".....#.##.#.....",
        "......####......",
        "................",
    ]
    return [[white if ch == "#" else blue for ch in row] for row in art]


def write_flags(out_dir):
    dest = os.path.join(out_dir, "WorldFlags")
    os.makedirs(dest, exist_ok=True)
    written = []
    for src in sorted(glob.glob(os.path.join(FLAG_DIR, "*.png"))):
        code = os.path.splitext(os.path.basename(src))[0].lower()
        name = f"WorldFlags/flag-{code}.png"
        shutil.copyfile(src, os.path.join(out_dir, name))
        written.append(name)
    if not written:
        print(f"flags: {FLAG_DIR} is empty; run scripts/setup (famfamfam-flag-png)")
    write_png(os.path.join(dest, "flag-onu.png"), onu_flag(), 16, 11)
    written.append("WorldFlags/flag-onu.png")
    return written
