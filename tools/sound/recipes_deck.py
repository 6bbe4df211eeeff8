"""The whole deck at once: riffles, gathers, cuts, drops, the deal, and the
knuckle on the table that hurries a slow player."""
from dsp import mix, scale
from registry import clip
from voices import card_flip, card_slide, card_tap, felt_thud, knock, paper_burst


def _patter(rng, count, start_gap, end_gap, level=(1.0, 0.6), centre=(3400.0, 4600.0)):
    """Many card edges in a row: the grain of every riffle and gather. The
    gap between ticks glides from start_gap to end_gap, with jitter."""
    out, t = [], 0.0
    for i in range(count):
        f = i / max(1, count - 1)
        gain = (level[0] + (level[1] - level[0]) * f) * (0.7 + 0.3 * rng.random())
        mix(out, card_tap(rng, gain, rng.uniform(*centre)), at=t)
        t += (start_gap + (end_gap - start_gap) * f) * rng.uniform(0.75, 1.25)
    return out, t


def _riffle(rng, count, gap0, gap1):
    """Thumbs releasing two halves into each other: dense ticks over a hiss,
    then the bridge (cards sagging back, a soft flutter) and the squaring tap."""
    ticks, t = _patter(rng, count, gap0, gap1, (0.8, 1.0))
    out = card_slide(rng, t + 0.02, 2600.0, 4200.0, attack=0.03, release=0.05)
    out = scale(out, 0.3)
    mix(out, ticks)
    bridge = card_slide(rng, 0.16, 1400.0, 2200.0, attack=0.05, release=0.09)
    mix(out, bridge, at=t + 0.01, gain=0.35)
    mix(out, felt_thud(rng, 0.55, 0.1), at=t + 0.16, gain=0.45)
    mix(out, card_tap(rng, 0.8, 3000.0), at=t + 0.162)
    return out


@clip("DeckShuffle1", max_seconds=0.9)
def deck_shuffle_1(rng):
    return _riffle(rng, 34, 0.016, 0.011)


@clip("DeckShuffle2", max_seconds=0.8)
def deck_shuffle_2(rng):
    # A quicker, lighter riffle so repeats do not sound copied.
    return _riffle(rng, 26, 0.013, 0.011)


@clip("DeckCollection", max_seconds=0.9)
def deck_collection(rng):
    # Cards gathered one on another into a squared stack: ticks that land
    # lower and duller as the stack grows.
    out, t = _patter(rng, 26, 0.024, 0.02, (1.0, 0.7), (2600.0, 3800.0))
    bed = card_slide(rng, t, 1600.0, 2400.0, attack=0.05, release=0.1)
    mix(out, bed, gain=0.3)
    mix(out, felt_thud(rng, 0.7, 0.12), at=t, gain=0.7)
    return out


@clip("CardPile", max_seconds=0.8)
def card_pile(rng):
    # The flown cards rain back into one pile: a looser, faster patter with
    # some cards sliding in, then the pile settles.
    out, t = _patter(rng, 22, 0.018, 0.026, (1.0, 0.55), (2800.0, 4800.0))
    for i in range(4):
        mix(out, card_slide(rng, 0.08, 1800.0, 3600.0, 0.02, 0.04),
            at=rng.uniform(0.0, t), gain=0.35)
    mix(out, felt_thud(rng, 0.8, 0.12), at=t, gain=0.6)
    return out


@clip("DeckSpread", max_seconds=0.65)
def deck_spread(rng):
    # The deck cut and split to two hands: a long ribbon of a slide with the
    # cards ticking off it, quickening.
    bed = scale(card_slide(rng, 0.42, 1800.0, 4600.0, attack=0.06, release=0.12), 0.4)
    ticks, _ = _patter(rng, 24, 0.02, 0.013, (0.55, 0.85), (4000.0, 5600.0))
    mix(bed, ticks, at=0.03)
    return bed


def _drop(rng, weight, settle):
    out = paper_burst(rng, 0.03, 2600.0, 0.8, 0.006, 0.008)  # air pushed out first
    out = scale(out, 0.3)
    mix(out, felt_thud(rng, weight, 0.14 + 0.06 * weight), at=0.012)
    if settle:
        mix(out, card_tap(rng, 0.35, 3000.0), at=0.07)
    return out


@clip("DeckDrop1")
def deck_drop_1(rng):
    return _drop(rng, 0.7, False)


@clip("DeckDrop2")
def deck_drop_2(rng):
    return _drop(rng, 1.0, False)


@clip("DeckDrop3")
def deck_drop_3(rng):
    # Landing on a stack already there: heavier, and the top cards settle.
    return _drop(rng, 1.3, True)


@clip("Serving16Cards", max_seconds=1.9)
def serving_16_cards(rng):
    # The deal: a card to each hand every 0.2 s, eight rounds, each card a
    # flick off the stock and a tick as it lands.
    out = []
    for i in range(8):
        for j in range(2):
            t = i * 0.2 + j * 0.075
            mix(out, card_slide(rng, 0.05, 2800.0, 5200.0, 0.012, 0.02), at=t, gain=0.7)
            mix(out, card_tap(rng, 0.55 + 0.2 * rng.random(), 3600.0), at=t + 0.045)
    mix(out, card_flip(rng, 0.05), at=1.6, gain=0.4)
    return out


@clip("DorvoKnocks", max_seconds=0.8)
def dorvo_knocks(rng):
    # Three knuckle raps on the table, in step with the turn arrow tapping
    # in: it reaches the table 0.1 s after the call and every 0.2 s after.
    out = []
    for t, force in ((0.09, 1.0), (0.29, 0.85), (0.49, 1.0)):
        mix(out, knock(rng, force), at=t)
    return out
