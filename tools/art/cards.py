"""Card faces: the card stock, the corner indices, the Spanish frame with its breaks, the
pip layouts and (through figures.py) the court cards, for the three deck styles."""

import math

import figures
import glyphs
from svg import Path, Svg, path, rect, circle, group, translate, hatch
from suits import (INK, LEGACY_INK, MODERN, LEGACY, SPANISH_SUITS, ENGLISH_SUITS,
                   pip, suit_colour)

W, H = 260, 400           # 2.6 x 4 world units
RADIUS = 0.06 * W          # corner radius, 6% of the width
STOCK = "#FBF6E9"
LEGACY_STOCK = "#EFE3C6"

# Traditional frame breaks: they tell the Spanish suit at a glance.
BREAKS = {"Oros": 0, "Copas": 1, "Espadas": 2, "Bastos": 3}

# Corner index geometry (shared so a fanned hand reads the same in every style).
INDEX_X, INDEX_Y, INDEX_H = 34, 20, 62
CORNER_PIP = 38

CX, CY = W / 2, H / 2


def card_outline(inset=0.0):
    return Path().rrect(inset, inset, W - 2 * inset, H - 2 * inset, max(1.0, RADIUS - inset))


def stock(doc, legacy):
    base = LEGACY_STOCK if legacy else STOCK
    edge = "#E2D2A8" if legacy else "#F1E8D2"
    fill = doc.radial(CX, CY, 250, [(0, base), (0.7, base), (1, edge)])
    ink = LEGACY_INK if legacy else INK
    return [path(card_outline(1.4), fill=fill, stroke=ink, width=2.8)]


def rotated(elements):
    """The same drawing turned 180 degrees about the card's centre."""
    return group(elements, f"rotate(180 {CX} {CY})")


# --- corner indices ----------------------------------------------------------------

def index_label(rank, english):
    if english:
        return {1: "A", 8: "J", 9: "Q", 10: "K"}.get(rank, str(rank))
    return str(rank)


def corner(doc, suit, rank, english, legacy):
    label = index_label(rank, english)
    colour = suit_colour(suit, legacy)
    if legacy:
        colour = {"Oros": "#5A3A06"}.get(suit, colour)
    condense = 0.8 if len(label) > 1 else 1.0
    tracking = 0.2 if len(label) > 1 else 0.6
    out = []
    if legacy:
        # The engraved deck frames its index in a small cartouche.
        wide = 66 if len(label) > 1 else 44
        cart = Path().rrect(INDEX_X - wide / 2, INDEX_Y - 6, wide, INDEX_H + 12, 10)
        out.append(path(cart, fill="#F7EED8", stroke=LEGACY_INK, width=1.6))
    out.append(glyphs.text(label, INDEX_X, INDEX_Y, INDEX_H, colour, weight=0.17 if legacy else 0.2,
                           anchor="middle", tracking=tracking, condense=condense))
    # Long pips (swords, clubs) need more height to read as more than a line.
    size = CORNER_PIP * (1.45 if suit in ("Espadas", "Bastos") else 1.0)
    out.append(pip(doc, suit, INDEX_X, INDEX_Y + INDEX_H + 11 + size / 2 + (4 if legacy else 0),
                   size, legacy=legacy, detail=False))
    return out


def indices(doc, suit, rank, english, legacy):
    c = corner(doc, suit, rank, english, legacy)
    return [group(c), rotated(c)]


# --- Spanish frame with breaks --------------------------------------------------------

def spanish_frame(suit, legacy, inset=12.0):
    """The frame line just inside the edge, broken 0-3 times at the top and bottom."""
    n = BREAKS[suit]
    x0, y0, x1, y1 = inset, inset, W - inset, H - inset
    r = 10.0
    gap, seg = 17.0, 11.0
    span = n * gap + max(0, n - 1) * seg
    starts = [CX - span / 2 + i * (gap + seg) for i in range(n)]
    colour = suit_colour(suit, legacy)
    p = Path()
    if n == 0:
        p = Path().rrect(x0, y0, x1 - x0, y1 - y0, r)
    else:
        # Top and bottom runs between the breaks.
        for i in range(n - 1):
            a, b = starts[i] + gap, starts[i + 1]
            p.M(a, y0).L(b, y0).M(a, y1).L(b, y1)
        left, right = starts[0], starts[-1] + gap
        # Right half: top run -> corner -> side -> corner -> bottom run; left likewise.
        p.M(right, y0).L(x1 - r, y0).arc(x1 - r, y0 + r, r, -90, 0, start=False)
        p.L(x1, y1 - r).arc(x1 - r, y1 - r, r, 0, 90, start=False).L(right, y1)
        p.M(left, y0).L(x0 + r, y0).arc(x0 + r, y0 + r, r, -90, -180, start=False)
        p.L(x0, y1 - r).arc(x0 + r, y1 - r, r, 180, 90, start=False).L(left, y1)
    out = [path(p, stroke=colour, width=5.0 if not legacy else 3.6, cap="butt")]
    if legacy:
        out.append(path(Path().rrect(x0 + 6, y0 + 6, x1 - x0 - 12, y1 - y0 - 12, r - 4),
                        stroke=LEGACY_INK, width=1.0, opacity=0.8))
    return out


LEGACY_BAND = 8.5


def legacy_ornaments(doc):
    """The engraved deck's ornate border: a dark walnut band with gold beading and a
    gold rule inside it, so the deck reads as a different one at a glance."""
    out = []
    band = card_outline(1.4)
    band.extend(card_outline(LEGACY_BAND))
    out.append(path(band, fill="#3B2A1E", fill_rule="evenodd"))
    out.append(path(card_outline(LEGACY_BAND + 1.6), stroke="#C9A14A", width=1.6))
    # Beading along the band.
    for x0, y0, x1, y1, n in ((20, 4.9, W - 20, 4.9, 26), (20, H - 4.9, W - 20, H - 4.9, 26),
                              (4.9, 20, 4.9, H - 20, 40), (W - 4.9, 20, W - 4.9, H - 20, 40)):
        for i in range(n + 1):
            t = i / n
            out.append(circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 1.3, fill="#C9A14A"))
    return out


def legacy_rosette(x, y, s=1.0):
    pts = []
    for i in range(16):
        r = (7 if i % 2 == 0 else 3) * s
        a = math.radians(i * 22.5)
        pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    return [path(Path().poly(pts), fill="#B98A1E", stroke=LEGACY_INK, width=1.0),
            circle(x, y, 1.8 * s, fill=LEGACY_INK)]


# --- pip layouts ------------------------------------------------------------------------

# Positions relative to the centre, in card units; the third value flips a pip (English
# pips in the lower half point down, as on every English deck).
ROW3 = (-112, 0, 112)
COL = 43


def layout(rank):
    if rank == 1:
        return [(0, 0)]
    if rank == 2:
        return [(0, -100), (0, 100)]
    if rank == 3:
        return [(0, -115), (0, 0), (0, 115)]
    if rank == 4:
        return [(-COL, -100), (COL, -100), (-COL, 100), (COL, 100)]
    if rank == 5:
        return [(-COL, -105), (COL, -105), (0, 0), (-COL, 105), (COL, 105)]
    six = [(x, y) for y in ROW3 for x in (-COL, COL)]
    if rank == 6:
        return six
    return six[:2] + [(0, -56)] + six[2:]


PIP_SIZE = {
    # suit: sizes by rank 1..7 (the 1 is the big single pip)
    "Oros": [150, 96, 74, 66, 62, 58, 54],
    "Copas": [160, 96, 76, 68, 64, 60, 56],
    "Espadas": [270, 230, 112, 124, 104, 100, 96],
    "Bastos": [270, 230, 112, 124, 104, 100, 96],
    "Hearts": [120, 76, 66, 60, 58, 56, 52],
    "Diamonds": [120, 76, 66, 60, 58, 56, 52],
    "Clubs": [120, 76, 66, 60, 58, 56, 52],
    "Spades": [130, 76, 66, 60, 58, 56, 52],
}


def long_pip_layout(rank):
    """Swords and clubs are long: they stand in columns and lean, as the old decks
    cross them."""
    if rank == 2:
        return [(0, 0, -24), (0, 0, 24)]
    if rank == 3:
        return [(-46, -64, 0), (0, 0, 0), (46, 64, 0)]
    if rank == 4:
        return [(-COL, -82, -6), (COL, -82, 6), (-COL, 82, 6), (COL, 82, -6)]
    if rank == 5:
        return [(-COL, -104, 0), (COL, -104, 0), (0, 0, 0), (-COL, 104, 0), (COL, 104, 0)]
    six = [(x, y, 0) for y in ROW3 for x in (-COL, COL)]
    if rank == 6:
        return six
    return six[:2] + [(0, -56, 0)] + six[2:]


def pips(doc, suit, rank, english, legacy):
    size = PIP_SIZE[suit][rank - 1]
    out = []
    if suit in ("Espadas", "Bastos"):
        if rank == 1:
            return [pip(doc, suit, CX, CY, size, rot=0, legacy=legacy)]
        for x, y, rot in long_pip_layout(rank):
            out.append(pip(doc, suit, CX + x, CY + y, size, rot=rot, legacy=legacy))
        return out
    for x, y in layout(rank):
        flip = english and y > 0.5
        out.append(pip(doc, suit, CX + x, CY + y, size, rot=180 if flip else 0, legacy=legacy))
    return out


def ace_ornament(doc, suit, english, legacy):
    """The 1 of each suit gets a frame of its own behind the big pip: a dotted oval on
    the Spanish decks (tall for the long swords and clubs), and for the English ace of
    spades the traditional flourish."""
    out = []
    if english:
        if suit == "Spades":
            out.append(circle(CX, CY + 4, 84, stroke="#D9A21B", stroke_width=3))
            out.append(circle(CX, CY + 4, 76, stroke=INK, stroke_width=1.4, opacity=0.6))
            for i in range(24):
                a = math.radians(i * 15)
                out.append(circle(CX + 90 * math.cos(a), CY + 4 + 90 * math.sin(a), 2, fill="#D9A21B"))
        return out
    colour = suit_colour(suit, legacy)
    long_pip = suit in ("Espadas", "Bastos")
    rx, ry = (70, 150) if long_pip else (96, 96)
    out.append(path(Path().ellipse(CX, CY, rx, ry), fill=colour, opacity=0.07))
    out.append(path(Path().ellipse(CX, CY, rx, ry), stroke=colour, width=1.6, opacity=0.45))
    n = 48 if long_pip else 36
    for i in range(n):
        a = math.radians(i * 360 / n)
        out.append(circle(CX + (rx + 8) * math.cos(a), CY + (ry + 8) * math.sin(a), 1.8, fill=colour, opacity=0.55))
    return out


# --- whole cards -------------------------------------------------------------------------

def face(suit, rank, style):
    english = style == "EnglishDeck"
    legacy = style == "LegacyDeck"
    doc = Svg(W, H)
    doc.add(*stock(doc, legacy))
    if legacy:
        doc.add(*legacy_ornaments(doc))
    if not english:
        doc.add(*spanish_frame(suit, legacy, inset=17.0 if legacy else 12.0))
    else:
        doc.add(path(card_outline(11), stroke="#C9B68E", width=1.2))
    if rank >= 8:
        doc.add(*figures.court(doc, suit, rank, style, (CX, CY)))
    else:
        if rank == 1:
            doc.add(*ace_ornament(doc, suit, english, legacy))
        doc.add(*pips(doc, suit, rank, english, legacy))
    if legacy:
        for x, y in ((W - 27, 27), (27, H - 27)):
            doc.add(*legacy_rosette(x, y))
    doc.add(*indices(doc, suit, rank, english, legacy))
    return doc


def write_decks(out_dir):
    written = []
    for style, suits in (("SpanishDeck", SPANISH_SUITS), ("LegacyDeck", SPANISH_SUITS),
                         ("EnglishDeck", ENGLISH_SUITS)):
        for suit in suits:
            for rank in range(1, 11):
                rel = f"CardSprites/{style}/{suit}{rank:02d}.svg"
                face(suit, rank, style).save(f"{out_dir}/{rel}")
                written.append(rel)
    return written
