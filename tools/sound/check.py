#!/usr/bin/env python3
"""Verifies the committed clips in assets/Audio.

    python3 tools/sound/check.py           # format, level, edges, length
    python3 tools/sound/check.py --regen   # also re-render and compare bytes

For every sound id there must be <Name>.wav, 16-bit mono PCM at 44.1 kHz,
peaking at -3 dBFS (within 0.1 dB) with no clipped samples, starting and
ending at silence so it never clicks, no DC offset, and no longer than its
recipe allows; most clips must stay under half a second. With --regen the
clips are rendered again into a temporary folder and must match byte for
byte, which proves the committed files are what the generator makes.
"""
import argparse
import array
import math
import pathlib
import sys
import tempfile
import wave

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from clips import AUDIO_IDS, CLIPS  # noqa: E402

AUDIO_DIR = HERE.parent.parent / "assets" / "Audio"
PEAK_DBFS, PEAK_TOLERANCE = -3.0, 0.1
EDGE_SAMPLE_MAX = 33          # first/last sample within -60 dBFS of full scale
HEAD_MAX = 0.05 * 32768       # first 16 samples (0.36 ms): a soft attack, not a step
TAIL_MAX = 0.01 * 32768       # last 5 ms: already faded to near silence
SHORT = 0.5


def read(path):
    with wave.open(str(path), "rb") as w:
        fmt = (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype())
        frames = w.readframes(w.getnframes())
    pcm = array.array("h")
    pcm.frombytes(frames)
    if sys.byteorder == "big":
        pcm.byteswap()
    return fmt, pcm


def problems(name, path):
    """Everything wrong with one clip, as readable lines (empty when fine)."""
    if not path.is_file():
        return [f"{path} is missing"], None
    fmt, pcm = read(path)
    out = []
    if fmt != (1, 2, 44100, "NONE"):
        out.append(f"format {fmt}, want mono 16-bit 44100 Hz PCM")
        return out, None
    n = len(pcm)
    seconds = n / 44100
    top = max(abs(s) for s in pcm)
    peak_db = 20 * math.log10(top / 32767) if top else -999.0
    if abs(peak_db - PEAK_DBFS) > PEAK_TOLERANCE:
        out.append(f"peak {peak_db:.2f} dBFS, want {PEAK_DBFS} +/- {PEAK_TOLERANCE}")
    if any(s in (32767, -32768) for s in pcm):
        out.append("clipped samples at full scale")
    if abs(pcm[0]) > EDGE_SAMPLE_MAX or abs(pcm[-1]) > EDGE_SAMPLE_MAX:
        out.append(f"edges not silent: first {pcm[0]}, last {pcm[-1]}")
    if max(abs(s) for s in pcm[:16]) > HEAD_MAX:
        out.append("starts with a step (click)")
    if max(abs(s) for s in pcm[-220:]) > TAIL_MAX:
        out.append("ends before it has faded (click)")
    if abs(sum(pcm) / n) > 0.002 * 32768:
        out.append("DC offset")
    max_seconds = CLIPS[name][1]
    if not 0.03 <= seconds <= max_seconds:
        out.append(f"lasts {seconds:.3f} s, allowed 0.03 to {max_seconds} s")
    rms = math.sqrt(sum(s * s for s in pcm) / n) / 32767
    info = (seconds, peak_db, 20 * math.log10(max(rms, 1e-9)))
    return out, info


def regen_mismatches():
    import contextlib
    import io

    import generate
    with tempfile.TemporaryDirectory() as tmp, contextlib.redirect_stdout(io.StringIO()):
        generate.main(["--out", tmp])
        return [n for n in AUDIO_IDS
                if (pathlib.Path(tmp) / f"{n}.wav").read_bytes()
                != (AUDIO_DIR / f"{n}.wav").read_bytes()]


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--regen", action="store_true", help="also re-render and compare bytes")
    args = ap.parse_args(argv)

    passed, failed, long_ones = 0, 0, 0
    print(f"{'clip':18s} {'seconds':>8s} {'peak dB':>8s} {'rms dB':>7s}")
    for name in AUDIO_IDS:
        bad, info = problems(name, AUDIO_DIR / f"{name}.wav")
        if info:
            print(f"{name:18s} {info[0]:8.3f} {info[1]:8.2f} {info[2]:7.1f}")
            long_ones += info[0] > SHORT
        for line in bad:
            print(f"  FAIL {name}: {line}")
        failed += bool(bad)
        passed += not bad
    if long_ones * 2 >= len(AUDIO_IDS):
        print(f"  FAIL: {long_ones} clips are over {SHORT} s; most should be shorter")
        failed += 1
    if args.regen:
        stale = regen_mismatches()
        for name in stale:
            print(f"  FAIL {name}: committed file differs from a fresh render")
        failed += len(stale)
        passed += len(AUDIO_IDS) - len(stale)
    print(f"sound: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
