"""The room every clip is played in, and the mastering that readies a clip
for the game.

All clips pass through the same small-room reverb and carry the same faint
room tone, so a card slide, a knock and the win fanfare sound as if they
happen at the same table. Mastering then trims, fades and levels each clip:
every clip is brought to the same loudness, with its peak held at or under -9 dBFS so that
the clips the game starts together still leave headroom when they add up in the mixer. It
writes 16-bit mono WAV, which SDL2_mixer plays as is.
"""
import array
import random
import sys
import wave

from dsp import SR, db, fade_edges, highpass1, lowpass1, n_samples, peak
from loudness import loudness

# The clips' shared loudness, and the ceiling no clip's peak passes. A clip whose peak would
# pass the ceiling at the shared loudness (a sharp click) is held at the ceiling instead.
LOUDNESS_LUFS = -20.0
PEAK_CEILING_DBFS = -9.0
FULL_SCALE = 32767

# Fixed room: a small wood-panelled games room. Delays are in samples and
# mutually prime so the tail stays smooth instead of ringing.
_EARLY = [(322, 0.32), (525, 0.26), (754, 0.2), (1041, 0.15)]
_COMBS = [1116, 1188, 1277, 1356]
_COMB_FEEDBACK = 0.5     # about 0.28 s to die away by 60 dB: a small, furnished room
_COMB_DAMP = 0.35        # walls soak up highs first
_ALLPASSES = [(556, 0.5), (341, 0.5), (225, 0.5)]
ROOM_TONE_DBFS = -68.0   # barely there; keeps silence from sounding dead
DEFAULT_WET = 0.13


def reverb(x, tail=0.45):
    """The shared room: early reflections, then four damped combs blurred by
    allpasses. Returns the wet signal only, tail included."""
    src = list(x) + [0.0] * n_samples(tail)
    n = len(src)
    early = [0.0] * n
    for delay, gain in _EARLY:
        for i in range(delay, n):
            early[i] += gain * src[i - delay]
    early = lowpass1(early, 6000.0)

    late = [0.0] * n
    for delay in _COMBS:
        buf = [0.0] * delay
        store = 0.0
        pos = 0
        for i in range(n):
            out = buf[pos]
            store = out * (1.0 - _COMB_DAMP) + store * _COMB_DAMP
            buf[pos] = src[i] + store * _COMB_FEEDBACK
            late[i] += out * 0.25
            pos = (pos + 1) % delay
    for delay, g in _ALLPASSES:
        buf = [0.0] * delay
        pos = 0
        for i in range(n):
            b = buf[pos]
            inp = late[i]
            late[i] = -inp + b
            buf[pos] = inp + b * g
            pos = (pos + 1) % delay
    return [e + l for e, l in zip(early, late)]


def room_tone(seconds):
    """The same faint, warm hiss for every clip (fixed seed, not the clip's)."""
    rng = random.Random(515)
    hiss = lowpass1([rng.uniform(-1.0, 1.0) for _ in range(n_samples(seconds))], 900.0)
    top = max(1e-9, peak(hiss))
    level = db(ROOM_TONE_DBFS) * 3.0  # the hiss's peak sits ~10 dB above its RMS
    return [s / top * level for s in hiss]


def _trim_tail(x, floor_db=-50.0):
    """Drops the inaudible end of the reverb tail, below floor_db of the peak.
    The head is kept as the recipe wrote it: a lead-in silence is timing."""
    limit = peak(x) * db(floor_db)
    last = next((i for i in range(len(x) - 1, -1, -1) if abs(x[i]) > limit), len(x) - 1)
    return x[:last + 1]


def master(dry, wet=DEFAULT_WET, fade_in=0.001, fade_out=0.012):
    """Places a dry clip in the room and readies it for writing."""
    dry = highpass1(dry, 25.0)  # no DC offset, no subsonic rumble
    room = reverb(dry)
    mixed = [d + wet * r for d, r in zip(dry + [0.0] * (len(room) - len(dry)), room)]
    mixed = _trim_tail(mixed)
    fade_edges(mixed, fade_in, fade_out)
    mixed = level(mixed)
    tone = fade_edges(room_tone(len(mixed) / SR), 0.02, 0.03)
    mixed = [s + t for s, t in zip(mixed, tone)]
    fade_edges(mixed, fade_in, fade_out)
    # The faint room tone can nudge the peak: hold the ceiling exactly.
    top = peak(mixed)
    if top > db(PEAK_CEILING_DBFS):
        mixed = [s * db(PEAK_CEILING_DBFS) / top for s in mixed]
    return to_pcm(mixed)


def level(x):
    """Scales the clip to the shared loudness, or to the peak ceiling if that is lower."""
    by_loudness = db(LOUDNESS_LUFS - loudness(x))
    by_peak = db(PEAK_CEILING_DBFS) / peak(x)
    gain = min(by_loudness, by_peak)
    return [s * gain for s in x]


def to_pcm(x):
    """Full scale 1.0 to 16-bit samples."""
    return array.array("h", (int(round(s * FULL_SCALE)) for s in x))


def write_wav(path, pcm):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        if sys.byteorder == "big":  # WAV samples are little-endian
            pcm = array.array("h", pcm)
            pcm.byteswap()
        w.writeframes(pcm.tobytes())
