"""Interface and event sounds: the button, pops, the whistle of a card going
home, the swords of the online room, the rejection ping and chat blips."""
import math

from dsp import (SR, fade_edges, lowpass1, mix, multiply, n_samples, scale, sine_sweep, swell,
                 svf, white)
from registry import clip
from voices import blip, metal_ring, norm, pop, whoosh, wood_click


@clip("ButtonPush")
def button_push(rng):
    # A soft rounded tock, felt more than heard: a small wooden key with a
    # low body under it.
    out = wood_click(rng, 1.25, 0.008, 0.06, hardness=4000.0)
    mix(out, pop(0.05, 240.0, 300.0, 0.014, attack=0.002), gain=0.6)
    return out


@clip("PopLevel1")
def pop_level_1(rng):
    return pop(0.09, 420.0, 900.0, 0.022)


@clip("PopLevel2")
def pop_level_2(rng):
    out = pop(0.1, 560.0, 1250.0, 0.026)
    mix(out, pop(0.06, 1120.0, 2500.0, 0.012), gain=0.2)
    return out


@clip("PopLevel3")
def pop_level_3(rng):
    # The cards take off: a fat pop, a quick second one, and the rush of air
    # as they lift.
    out = pop(0.12, 680.0, 1700.0, 0.032)
    mix(out, pop(0.06, 1360.0, 3400.0, 0.014), gain=0.25)
    mix(out, pop(0.08, 900.0, 2100.0, 0.02), at=0.055, gain=0.5)
    mix(out, whoosh(rng, 0.26, [(0.0, 900.0), (0.26, 4200.0)], q=1.0, attack=0.06), at=0.02,
        gain=0.25)
    return out


@clip("ZSoftPop")
def z_soft_pop(rng):
    # The stock hint: the softest pop, low and rounded off.
    return lowpass1(pop(0.1, 300.0, 560.0, 0.03, attack=0.004), 2000.0)


@clip("WhistleOut")
def whistle_out(rng):
    # A refused card flying home: a quick slide-whistle swoop up and away
    # down, with a little breath in it.
    seconds = 0.34
    curve = [(0.0, 1450.0), (0.05, 1900.0), (seconds, 820.0)]
    n = n_samples(seconds)
    freq = [0.0] * n
    for (t0, f0), (t1, f1) in zip(curve, curve[1:]):
        for i in range(n_samples(t0), min(n, n_samples(t1))):
            u = (i / SR - t0) / (t1 - t0)
            freq[i] = f0 * (f1 / f0) ** u
    tone, ph = [0.0] * n, 0.0
    for i in range(n):
        vib = 1.0 + 0.014 * math.sin(2 * math.pi * 9.0 * i / SR)
        tone[i] = math.sin(ph) + 0.12 * math.sin(2 * ph)
        ph += 2.0 * math.pi * freq[i] * vib / SR
    breath = svf(white(seconds, rng), freq, 6.0)
    out = [t + 0.35 * b for t, b in zip(tone, breath)]
    return multiply(out, swell(seconds, 0.03, 0.11))


@clip("SwordSlash")
def sword_slash(rng):
    # A blade cutting the air: a swelling, sweeping whoosh with the steel's
    # thin ring riding on it.
    out = whoosh(rng, 0.36, [(0.0, 500.0), (0.19, 3200.0), (0.36, 1100.0)], q=1.3, attack=0.19)
    draw = whoosh(rng, 0.16, [(0.0, 5200.0), (0.16, 7200.0)], q=4.0, attack=0.06)
    mix(out, draw, at=0.05, gain=0.35)
    mix(out, metal_ring(rng, 2700.0, 0.3, tau=0.12, brightness=0.6, attack=0.07), at=0.08,
        gain=0.4)
    return out


@clip("SwordsCross", max_seconds=1.0)
def swords_cross(rng):
    # Two blades meet: a short swing, the clash of two rings of different
    # pitch, and the edges grinding along each other.
    out = whoosh(rng, 0.11, [(0.0, 700.0), (0.11, 3000.0)], q=1.3, attack=0.09)
    clash = norm([s * math.exp(-i / (0.006 * SR)) for i, s in
                  enumerate(svf(white(0.04, rng), 4200.0, 0.7))])
    mix(out, fade_edges(clash, 0.0005, 0.01), at=0.1, gain=1.0)
    mix(out, metal_ring(rng, 1150.0, 0.75, tau=0.42, brightness=0.85), at=0.1, gain=0.9)
    mix(out, metal_ring(rng, 1690.0, 0.65, tau=0.33, brightness=0.85), at=0.104, gain=0.7)
    grind = whoosh(rng, 0.14, [(0.0, 7500.0), (0.14, 4800.0)], q=5.0, attack=0.03)
    mix(out, grind, at=0.13, gain=0.3)
    return out


@clip("Reflect")
def reflect(rng):
    # A rejected card bounced back: an upward flick of air and a bright ting,
    # as if off a pane of glass.
    out = scale(whoosh(rng, 0.1, [(0.0, 1500.0), (0.1, 5000.0)], q=1.6, attack=0.08), 0.6)
    ting = pop(0.3, 1500.0, 2100.0, 0.09, attack=0.001)
    mix(ting, pop(0.2, 3150.0, 4410.0, 0.04, attack=0.001), gain=0.2)
    mix(out, ting, at=0.085, gain=0.8)
    return out


@clip("ZIncomingMessage")
def z_incoming_message(rng):
    # Two rising blips, G then C: friendly, noticeable over the table noise.
    out = blip(784.0, 0.16, 0.05)
    mix(out, blip(1046.5, 0.22, 0.07), at=0.09)
    return out


@clip("ZSendMessage")
def z_send_message(rng):
    # Off it goes: a quick upward swoop with a breath of air.
    seconds = 0.11
    tone = multiply(sine_sweep(seconds, 520.0, 1350.0),
                    swell(seconds, 0.008, 0.06))
    air = whoosh(rng, seconds, [(0.0, 1500.0), (seconds, 5000.0)], q=1.2, attack=0.07)
    mix(tone, air, gain=0.25)
    return tone
