#!/usr/bin/env python3
"""Writes every picture of the game under assets/. Run from anywhere:

    python3 tools/art/generate.py            # everything
    python3 tools/art/generate.py cards      # only some groups (cards, table, ...)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import app_icon  # noqa: E402
import cards  # noqa: E402
import emojis  # noqa: E402
import flags  # noqa: E402
import furniture  # noqa: E402
import screens  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

GROUPS = {
    "cards": cards.write_decks,
    "furniture": furniture.write_all,
    "screens": screens.write_all,
    "emojis": emojis.write_all,
    "flags": flags.write_flags,
    "icon": app_icon.write_all,
}


def main(argv):
    wanted = argv or list(GROUPS)
    total = 0
    for name in wanted:
        written = GROUPS[name](ASSETS)
        total += len(written)
        print(f"{name}: {len(written)} pictures")
    print(f"{total} pictures under {ASSETS}")


if __name__ == "__main__":
    main(sys.argv[1:])
