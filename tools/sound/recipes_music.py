"""The musical clips: the splash melody, the win and no-win phrases, harp
runs, the gentle 'pum pum pum' nudge and the alert chime.

A nylon-string pluck carries the tunes (it suits a Spanish deck) with a soft
bell doubling the top notes; the fanfare adds a mellow brass made by FM.
"""
import math

from dsp import SR, fm, hit, lowpass1, midi_hz, mix, n_samples, partials, pluck
from registry import clip


def guitar(rng, note, seconds, bright=0.55, t60=None):
    return pluck(seconds, midi_hz(note), rng, brightness=bright, t60=t60 or seconds * 1.1)


def bell(note, seconds, tau=0.5):
    # Ratio 3.5 puts the sidebands off the harmonic series: a glassy bell.
    return fm(seconds, midi_hz(note), 3.5, 1.6, 0.12, tau)


def brass(note, seconds, tau=0.6):
    # Ratio 1 with a falling index: a bright onset that mellows, like a horn.
    return fm(seconds, midi_hz(note), 1.0, 2.6, 0.18, tau, attack=0.012)


def vibe(note, seconds, tau=0.7, vibrato=0.0):
    # A soft mallet bar: fundamental plus its bright 4th partial dying fast.
    return partials(seconds, midi_hz(note),
                    [(1.0, 1.0, tau), (2.0, 0.12, tau * 0.5), (4.0, 0.22, 0.09), (10.0, 0.04, 0.02)],
                    vibrato=(5.0, vibrato), attack=0.008)


@clip("SplashMelody", max_seconds=3.2, wet=0.2)
def splash_melody(rng):
    # Plays as the coin turns on the splash: a rising D-major arpeggio, a
    # short answering phrase, and a ringing chord as the logo settles.
    D3, G2, A2 = 50, 43, 45
    out = []
    tune = [(0.00, 62, 0.8), (0.14, 66, 0.8), (0.28, 69, 0.8), (0.42, 74, 0.9),
            (0.70, 73, 0.5), (0.84, 74, 0.5), (0.98, 76, 0.5), (1.12, 78, 0.9),
            (1.40, 76, 0.5)]
    for t, note, dur in tune:
        mix(out, guitar(rng, note, dur), at=t, gain=0.7)
    for t, note in ((0.42, 86), (1.12, 90)):
        mix(out, bell(note, 0.7, 0.35), at=t, gain=0.12)
    for t, note in ((0.0, D3), (0.70, G2), (1.12, A2)):
        mix(out, guitar(rng, note, 0.7, bright=0.2), at=t, gain=0.6)
    # Final chord, strummed low to high, with a bell on top.
    for k, note in enumerate((D3, 62, 66, 69, 74)):
        mix(out, guitar(rng, note, 1.3, bright=0.45), at=1.68 + 0.025 * k, gain=0.55)
    mix(out, bell(81, 1.2, 0.6), at=1.78, gain=0.14)
    mix(out, bell(86, 1.0, 0.5), at=1.9, gain=0.08)
    return out


@clip("YouWin", max_seconds=1.9, wet=0.2)
def you_win(rng):
    # A bright three-note rise, C-E-G, the last held over the full chord
    # with a bell sparkle an octave up.
    out = []
    for t, note, dur in ((0.0, 72, 0.3), (0.12, 76, 0.3), (0.24, 79, 1.2)):
        mix(out, brass(note, dur, 0.5 if dur > 1 else 0.12), at=t, gain=0.5)
        mix(out, guitar(rng, note, dur, bright=0.8), at=t, gain=0.35)
    for note in (60, 64, 67):
        mix(out, brass(note, 1.0, 0.45), at=0.24, gain=0.18)
    mix(out, bell(84, 1.1, 0.45), at=0.26, gain=0.14)
    mix(out, bell(91, 0.8, 0.3), at=0.4, gain=0.07)
    return out


@clip("NoWin", max_seconds=1.7, wet=0.2)
def no_win(rng):
    # Not a buzzer: a gentle falling minor third, G then E, softly struck,
    # the second note left to fade with a faint vibrato.
    out = vibe(67, 0.6, 0.35)
    mix(out, vibe(64, 1.2, 0.55, vibrato=0.08), at=0.34)
    mix(out, vibe(52, 1.0, 0.5), at=0.34, gain=0.25)
    return out


def _harp(rng, notes):
    out = []
    for i, note in enumerate(notes):
        mix(out, pluck(0.5, midi_hz(note), rng, brightness=0.7, t60=0.6), at=i * 0.045,
            gain=0.5 + 0.04 * i)
    return out


@clip("HarpUp", max_seconds=1.0)
def harp_up(rng):
    return _harp(rng, [72, 74, 76, 79, 81, 84, 86, 88])


@clip("HarpDown", max_seconds=1.0)
def harp_down(rng):
    return _harp(rng, [88, 86, 84, 81, 79, 76, 74, 72])


def _pum(note, seconds=0.16):
    """A muted, rounded note with a slight pitch drop at the onset, like a
    soft tom: attention without scolding."""
    f = midi_hz(note)
    n = n_samples(seconds)
    env = hit(seconds, 0.006, 0.055, 0.03)
    out, ph = [0.0] * n, 0.0
    for i in range(n):
        bend = 1.0 + 0.08 * math.exp(-i / (0.012 * SR))
        out[i] = env[i] * (math.sin(ph) + 0.35 * math.sin(2 * ph) + 0.12 * math.sin(3 * ph))
        ph += 2.0 * math.pi * f * bend / SR
    return lowpass1(out, 2500.0)


@clip("PumPumPum", max_seconds=0.75)
def pum_pum_pum(rng):
    out = []
    for t, note in ((0.0, 62), (0.15, 62), (0.30, 57)):
        mix(out, _pum(note, 0.22 if t else 0.16), at=t)
    return out


@clip("Alert", max_seconds=0.8)
def alert(rng):
    # Two quick bell tones a fifth apart: look here.
    out = bell(76, 0.4, 0.18)
    mix(out, bell(83, 0.5, 0.22), at=0.12)
    return out
