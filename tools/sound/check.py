#!/usr/bin/env python3
"""Verifies the committed clips in assets/Audio.

    python3 tools/sound/check.py           # format, level, edges, length
    python3 tools/sound/check.py --regen   # also re-render and compare bytes

For every sound id there must be <Name>.wav, 16-bit mono PCM at 44.1 kHz,
peaking at or under -9 dBFS, at the shared loudness (a sharp click may sit
below it, held by the peak ceiling), starting and ending at silence so it
never clicks, no DC offset, and no longer than its recipe allows; most clips
must stay under half a second. The clips the game starts together must add
up without reaching full scale, however they line up. With --regen the clips
are rendered again into a temporary folder and must match byte for byte,
which proves the committed files are what the generator makes.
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
from loudness import loudness  # noqa: E402
from room import LOUDNESS_LUFS, PEAK_CEILING_DBFS  # noqa: E402

AUDIO_DIR = HERE.parent.parent / "assets" / "Audio"
PEAK_TOLERANCE = 0.05
QUIETEST_PEAK_DBFS = -16.0    # far under the ceiling would mean a clip left too quiet
LOUDNESS_ABOVE, LOUDNESS_BELOW = 0.5, 7.5
MIX_CEILING_DBFS = -1.0       # what clips started together may reach in the mixer

# Clips the game starts at the same moment. The worst case adds their peaks (any
# alignment); the pair of the two loudest clips stands for any other two at once (the Play
# press over the menu's deck, a press over the deal's cards).
TOGETHER = {
    "the computer's two sort presses": ["ButtonPush", "ButtonPush"],
}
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
    if not QUIETEST_PEAK_DBFS <= peak_db <= PEAK_CEILING_DBFS + PEAK_TOLERANCE:
        out.append(f"peak {peak_db:.2f} dBFS, want {QUIETEST_PEAK_DBFS} to {PEAK_CEILING_DBFS}")
    loud = loudness([s / 32767 for s in pcm])
    if not LOUDNESS_LUFS - LOUDNESS_BELOW <= loud <= LOUDNESS_LUFS + LOUDNESS_ABOVE:
        out.append(f"loudness {loud:.1f} LUFS, want {LOUDNESS_LUFS} (-{LOUDNESS_BELOW}/+{LOUDNESS_ABOVE})")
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
    info = (seconds, peak_db, 20 * math.log10(max(rms, 1e-9)), loud, top)
    return out, info


def together_problems(peaks):
    """The worst sums of clips started at once, as lines to print and failures."""
    lines, bad = [], []
    loudest = sorted(peaks, key=peaks.get)[-2:]
    groups = dict(TOGETHER, **{"any two clips at once": loudest})
    for label, names in groups.items():
        if any(n not in peaks for n in names):
            continue
        worst = 20 * math.log10(sum(peaks[n] for n in names) / 32767)
        lines.append(f"  together: {label} ({' + '.join(names)}): worst peak {worst:.2f} dBFS")
        if worst > MIX_CEILING_DBFS:
            bad.append(f"{label} reaches {worst:.2f} dBFS, want at most {MIX_CEILING_DBFS}")
    return lines, bad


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
    peaks = {}
    print(f"{'clip':18s} {'seconds':>8s} {'peak dB':>8s} {'rms dB':>7s} {'LUFS':>6s}")
    for name in AUDIO_IDS:
        bad, info = problems(name, AUDIO_DIR / f"{name}.wav")
        if info:
            print(f"{name:18s} {info[0]:8.3f} {info[1]:8.2f} {info[2]:7.1f} {info[3]:6.1f}")
            long_ones += info[0] > SHORT
            peaks[name] = info[4]
        for line in bad:
            print(f"  FAIL {name}: {line}")
        failed += bool(bad)
        passed += not bad
    lines, bad = together_problems(peaks)
    for line in lines:
        print(line)
    for line in bad:
        print(f"  FAIL: {line}")
    failed += len(bad)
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
