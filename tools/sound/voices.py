"""The physical things the table is made of, as reusable sound makers.

Cards are paper: band-limited noise, shaped and swept. Melds lock with
wood: a short excitation ringing a few quickly-damped modes. Swords are
metal: the same resonators with inharmonic, long-lived modes. Keeping these
in one place is what makes the clips sound like one table in one room.
"""
import math

from dsp import (SR, envelope, glide, hit, highpass1, lowpass1, multiply,
                 n_samples, resonate, sine_sweep, svf, swell, white)


def norm(x, level=1.0):
    """Scales to a peak of `level`, so recipe gains mean the same thing for
    every voice however its filters happened to come out."""
    top = max((abs(v) for v in x), default=0.0)
    return [v * level / top for v in x] if top else x


def band_noise(seconds, rng, centre, q):
    """Noise through two band filters in a row. One band alone leaves broad
    skirts that sound like radio hiss; two give paper and air a colour."""
    x = svf(white(seconds, rng), centre, q)
    return lowpass1(svf(x, centre, q), 11000.0)


def _grain(seconds, rng, rate, depth):
    """Slow random amplitude flutter: the unevenness of paper rubbing felt."""
    wobble = lowpass1(white(seconds, rng), rate)
    top = max(1e-9, max(abs(v) for v in wobble))
    return [1.0 + depth * v / top for v in wobble]


# ---------------------------------------------------------------- paper

def paper_burst(rng, seconds, centre, q=1.2, attack=0.002, tau=0.02):
    """A short papery noise: the basic card tick."""
    x = band_noise(seconds, rng, centre, q)
    return norm(multiply(x, hit(seconds, attack, tau)))


def card_slide(rng, seconds, lo=1800.0, hi=3800.0, attack=0.03, release=0.06, q=0.9):
    """A card pushed across felt: a broad hiss whose colour rises as it
    speeds up, with a grainy flutter."""
    curve = glide(seconds, [(0.0, lo), (seconds * 0.6, hi), (seconds, hi * 0.8)])
    x = band_noise(seconds, rng, curve, q)
    x = multiply(x, _grain(seconds, rng, 60.0, 0.5))
    return norm(multiply(x, swell(seconds, attack, release)))


def card_flip(rng, seconds=0.075, lo=1100.0, hi=5200.0):
    """The 'fwip' of a card turning over: a quick rising sweep of air, then
    the faint snap of the edge landing."""
    curve = glide(seconds, [(0.0, lo), (seconds, hi)])
    x = band_noise(seconds, rng, curve, 1.3)
    x = norm(multiply(x, envelope([(0.0, 0.0), (seconds * 0.7, 1.0), (seconds, 0.0)])))
    snap = card_tap(rng, 0.8)
    out = x + [0.0] * len(snap)
    for i, s in enumerate(snap):
        out[n_samples(seconds * 0.82) + i] += s
    return norm(out)


def card_tap(rng, level=1.0, centre=3800.0):
    """A card's edge meeting another card or the table: a tiny bright tick."""
    x = paper_burst(rng, 0.025, centre, 1.4, 0.0006, 0.0035)
    return norm(highpass1(x, 900.0), level)


def felt_thud(rng, weight=1.0, seconds=0.16):
    """Something flat landing on baize: a muffled low thump with a papery
    slap on top. weight > 1 is a thicker stack, lower and longer."""
    body = resonate(lowpass1(white(0.012, rng), 700.0) + [0.0] * n_samples(seconds - 0.012),
                    [(150.0 / weight, 0.035 * weight, 1.0),
                     (310.0 / weight, 0.02 * weight, 0.6),
                     (620.0 / math.sqrt(weight), 0.012, 0.35)])
    slap = paper_burst(rng, seconds, 1600.0, 0.8, 0.001, 0.014 * weight)
    body = norm(body)
    out = [b + s * 0.6 for b, s in zip(body, slap)]
    return norm(multiply(out, hit(seconds, 0.0015, 1e9, 0.03)))


# ---------------------------------------------------------------- wood

def _strike(rng, seconds, length, brightness):
    """A short, soft-edged excitation: what hits the resonators."""
    exc = lowpass1(white(length, rng), brightness)
    exc = multiply(exc, hit(length, length * 0.3, length * 0.3, length * 0.3))
    return exc + [0.0] * max(0, n_samples(seconds) - len(exc))


def wood_click(rng, pitch=1.0, tau=0.028, seconds=0.12, hardness=6000.0):
    """A small hardwood piece snapping into place (the meld lock)."""
    exc = _strike(rng, seconds, 0.0016, hardness)
    modes = [(880.0 * pitch, tau, 1.0), (2030.0 * pitch, tau * 0.6, 0.7),
             (3350.0 * pitch, tau * 0.4, 0.45), (5150.0 * pitch, tau * 0.25, 0.3)]
    return norm(multiply(resonate(exc, modes), hit(seconds, 0.0005, 1e9, 0.02)))


def knock(rng, force=1.0, seconds=0.16):
    """A knuckle on a wooden table top: low hollow body, soft contact."""
    exc = _strike(rng, seconds, 0.004, 2600.0)
    d = rng.uniform(0.97, 1.03)  # no two knocks quite alike
    modes = [(98.0 * d, 0.055, 1.0), (212.0 * d, 0.04, 0.9), (455.0 * d, 0.028, 0.6),
             (870.0 * d, 0.016, 0.35), (1580.0 * d, 0.01, 0.2), (2500.0 * d, 0.006, 0.1)]
    return norm(multiply(resonate(exc, modes), hit(seconds, 0.0008, 1e9, 0.03)), force)


# ---------------------------------------------------------------- metal and air

def metal_ring(rng, base, seconds, tau=0.35, brightness=1.0, attack=0.0):
    """A blade ringing: inharmonic partials, the high ones dying first. With
    an attack the blade sings up out of the air instead of being struck."""
    exc = _strike(rng, seconds, 0.0012, 9000.0)
    ratios = [1.0, 1.47, 2.09, 2.56, 3.39, 4.21, 5.08, 6.3]
    modes = []
    for i, r in enumerate(ratios):
        f = base * r * rng.uniform(0.995, 1.005)
        modes.append((f, tau / (1.0 + 0.35 * i), brightness ** i / (1.0 + 0.3 * i)))
    ring = resonate(exc, modes)
    if attack:
        ring = multiply(ring, envelope([(0.0, 0.0), (attack, 1.0), (seconds, 1.0)]))
    return norm(multiply(ring, hit(seconds, 0.0, 1e9, min(0.2, seconds * 0.4))))


def whoosh(rng, seconds, points, q=1.4, attack=None, release=None):
    """Air moved by something fast: noise through a sweeping band."""
    curve = glide(seconds, points)
    x = band_noise(seconds, rng, curve, q)
    env = envelope([(0.0, 0.0), (attack or seconds * 0.55, 1.0), (seconds, 0.0)])
    if release is not None:
        env = swell(seconds, attack, release)
    return norm(multiply(x, env))


# ---------------------------------------------------------------- little tones

def pop(seconds, f0, f1, tau, attack=0.0015):
    """A bubble pop: a sine that jumps upward as it dies."""
    return multiply(sine_sweep(seconds, f0, f1), hit(seconds, attack, tau, 0.01))


def blip(freq, seconds, tau=0.06, bright=0.25, attack=0.004):
    """A soft message blip: a sine with a touch of its octave."""
    n = n_samples(seconds)
    env = hit(seconds, attack, tau, 0.015)
    w = 2.0 * math.pi * freq / SR
    return [env[i] * (math.sin(w * i) + bright * math.sin(2 * w * i) * env[i]) for i in range(n)]
