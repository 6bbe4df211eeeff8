"""Single cards: slides, flips, slices, landings, and the wooden meld locks."""
from dsp import mix
from registry import clip
from voices import (card_flip, card_slide, card_tap, felt_thud, paper_burst,
                    whoosh, wood_click)


@clip("CardFlips")
def card_flips(rng):
    return card_flip(rng, 0.075)


@clip("CardInHandFlip")
def card_in_hand_flip(rng):
    # Both hands turn up together: a quick ripple of flips along the fans.
    out = []
    for i in range(9):
        level = 0.75 + 0.25 * rng.random()
        hi = 4200.0 + 1400.0 * rng.random()
        mix(out, card_flip(rng, 0.06 + 0.015 * rng.random(), hi=hi), at=i * 0.03, gain=level)
    return out


@clip("CardSlice")
def card_slice(rng):
    # The stock's top card snapped face up: a crisp edge-on swipe, then the
    # card smacks flat.
    out = whoosh(rng, 0.12, [(0.0, 2200.0), (0.12, 7000.0)], q=2.2)
    mix(out, card_tap(rng, 0.9, 5200.0), at=0.105)
    mix(out, paper_burst(rng, 0.05, 2400.0, 1.0, 0.001, 0.01), at=0.11, gain=0.6)
    return out


@clip("CardSliceShort")
def card_slice_short(rng):
    out = whoosh(rng, 0.06, [(0.0, 3000.0), (0.06, 7500.0)], q=2.2)
    mix(out, card_tap(rng, 0.8, 5600.0), at=0.052)
    return out


@clip("CardToCenter")
def card_to_center(rng):
    # Slid into the middle of the table and let go: a short slide, then a
    # soft slap on the felt.
    out = card_slide(rng, 0.13, 1500.0, 3300.0, attack=0.04, release=0.03)
    mix(out, felt_thud(rng, 0.45, 0.1), at=0.115, gain=0.5)
    mix(out, card_tap(rng, 0.6, 3400.0), at=0.118)
    return out


@clip("CardToHand")
def card_to_hand(rng):
    # Tucked into a fanned hand: lighter than a table landing, and the fan's
    # neighbour cards tick against it.
    out = card_slide(rng, 0.1, 2000.0, 4200.0, attack=0.03, release=0.03)
    mix(out, card_tap(rng, 0.7, 4400.0), at=0.092)
    mix(out, card_tap(rng, 0.35, 3600.0), at=0.108)
    return out


@clip("CardFromSwap")
def card_from_swap(rng):
    # Drawn off the swap place: it lifts (rising hiss) and turns in the hand.
    out = card_slide(rng, 0.16, 1300.0, 3800.0, attack=0.05, release=0.05)
    mix(out, card_flip(rng, 0.06, 1800.0, 5000.0), at=0.12, gain=0.6)
    return out


def _lock(rng, pitch):
    """Card lands, then the wooden latch closes: tap, main click, small settle."""
    out = card_tap(rng, 0.5, 3200.0)
    mix(out, wood_click(rng, pitch, 0.03), at=0.006)
    mix(out, wood_click(rng, pitch * 1.22, 0.016), at=0.038, gain=0.35)
    return out


@clip("CardLocks")
def card_locks(rng):
    return _lock(rng, 1.0)


@clip("StartMeld")
def start_meld(rng):
    # Opening a meld: a lower, fuller lock answered by a higher one.
    out = _lock(rng, 0.8)
    mix(out, wood_click(rng, 1.1, 0.025), at=0.11, gain=0.75)
    return out


@clip("Break")
def break_meld(rng):
    # A meld undone: the latch springs open (a dry, lower crack with a little
    # splinter rattle) and the cards slip apart.
    out = wood_click(rng, 0.7, 0.02, 0.1, hardness=9000.0)
    for i in range(5):
        mix(out, wood_click(rng, 1.3 + 0.4 * rng.random(), 0.006, 0.04),
            at=0.012 + i * 0.011 + 0.004 * rng.random(), gain=0.35 - 0.05 * i)
    for i in range(3):
        mix(out, card_slide(rng, 0.11, 2200.0 + 500 * i, 4200.0, 0.02, 0.05),
            at=0.07 + 0.06 * i, gain=0.55 - 0.12 * i)
    return out
