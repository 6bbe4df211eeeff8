#!/usr/bin/env python3
"""Fails when a lower layer of the game includes a header of a higher one.

The arrows run one way:
    platform <- settings <- ui <- table <- ai <- playscreen <- online <- services <- menus <- app
The front ends (platform/sdl, platform/headless) are seen only by app; the room client
(platform/room) is part of the platform. A folder may include its own headers and those of
any layer below it, nothing else.

    tools/check_layers.py [SRC_DIR]      # default: src/ beside this script's parent
"""
import pathlib
import re
import sys

# Lower number, lower layer.
LAYERS = {
    "platform": 0,
    "platform/room": 0,
    "settings": 1,
    "ui": 2,
    "table": 3,
    "ai": 4,
    "playscreen": 5,
    "online": 6,
    "services": 7,
    "menus": 8,
    "app": 9,
    # Front ends sit beside app: only app (and they themselves) may include them.
    "platform/sdl": 9,
    "platform/headless": 9,
}
FRONT_ENDS = {"platform/sdl", "platform/headless"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(relative: str):
    """The layer folder a path under src/ belongs to, or None for an unknown folder."""
    parts = pathlib.PurePosixPath(relative).parts
    if len(parts) >= 2 and "/".join(parts[:2]) in LAYERS:
        return "/".join(parts[:2])
    if parts and parts[0] in LAYERS:
        return parts[0]
    return None


def check(src: pathlib.Path):
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src).as_posix()
        own = layer_of(rel)
        if own is None:
            problems.append(f"{rel}: in no known layer folder")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            # Includes are written from src/; a bare name is a sibling in the same folder.
            if "/" not in target:
                continue
            other = layer_of(target)
            if other is None or other == own:
                continue
            if other in FRONT_ENDS:
                if own != "app" and own not in FRONT_ENDS:
                    problems.append(f"{rel}:{number}: {own} includes the front end {target}")
            elif LAYERS[other] > LAYERS[own] or (
                    LAYERS[other] == LAYERS[own] and LAYERS[own] > 0 and own not in FRONT_ENDS):
                problems.append(f"{rel}:{number}: {own} includes {target} of the higher layer {other}")
    return problems


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "src"
    problems = check(src)
    for p in problems:
        print(p)
    if problems:
        print(f"check_layers: {len(problems)} upward includes")
        return 1
    print("check_layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
