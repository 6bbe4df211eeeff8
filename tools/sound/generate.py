#!/usr/bin/env python3
"""Renders every sound clip of the game into assets/Audio/<Name>.wav.

    python3 tools/sound/generate.py            # all clips
    python3 tools/sound/generate.py Alert ...  # just these
    python3 tools/sound/generate.py --out DIR  # somewhere else (the check uses this)

Each clip has its own random seed taken from its name, so clips render the
same whatever order or subset is asked for, and a re-run rewrites identical
bytes.
"""
import argparse
import pathlib
import random
import sys
import zlib
from concurrent.futures import ProcessPoolExecutor

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from clips import AUDIO_IDS, CLIPS  # noqa: E402
from room import DEFAULT_WET, master, write_wav  # noqa: E402

DEFAULT_OUT = HERE.parent.parent / "assets" / "Audio"


def render(name):
    fn, _max_seconds, wet = CLIPS[name]
    rng = random.Random(zlib.crc32(name.encode()))
    return master(fn(rng), DEFAULT_WET if wet is None else wet)


def _render_to(job):
    name, out_dir = job
    pcm = render(name)
    write_wav(pathlib.Path(out_dir) / f"{name}.wav", pcm)
    return name, len(pcm)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("names", nargs="*", help="clips to render (default: all)")
    ap.add_argument("--out", default=str(DEFAULT_OUT), help="output folder")
    args = ap.parse_args(argv)
    names = args.names or AUDIO_IDS
    unknown = [n for n in names if n not in CLIPS]
    if unknown:
        ap.error(f"no such clip: {', '.join(unknown)}")
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    with ProcessPoolExecutor() as pool:
        for name, length in pool.map(_render_to, [(n, str(out)) for n in names]):
            print(f"{name:18s} {length / 44100:.3f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
