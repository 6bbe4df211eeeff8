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


# A two-digit index is narrowed and starts further in, so it keeps off the frame line and
# its digits stand apart; a 6 and a 9 carry a bar under the digit so neither reads as the other
# when the card is turned.
TWO_DIGIT_LEFT = 23        # x of the "1"'s flag: its stroke clears the Spanish frame line
TWO_DIGIT_CONDENSE = 0.66
TWO_DIGIT_TRACKING = 1.8   # leaves a clear gap between the 1 and the 0 at every weight
PIP_DROP = 8               # the corner pip sits under the 6 and 9 bar on every rank


def marked(label):
    return label in ("6", "9")


def index_bar(label, x_mid, y, height, condense, colour, width):
    """The bar under a 6 or a 9, as wide as the digit."""
    half = glyphs.text_width(label, height, condense=condense) / 2
    return path(Path().M(x_mid - half, y).L(x_mid + half, y), stroke=colour, width=width)


def corner(doc, suit, rank, english, legacy):
    label = index_label(rank, english)
    colour = suit_colour(suit, legacy)
    if legacy:
        colour = {"Oros": "#5A3A06"}.get(suit, colour)
    weight = 0.17 if legacy else 0.2
    out = []
    if legacy:
        # The engraved deck frames its index in a small cartouche.
        wide = 66 if len(label) > 1 else 44
        cart = Path().rrect(INDEX_X - wide / 2, INDEX_Y - 6, wide, INDEX_H + 12, 10)
        out.append(path(cart, fill="#F7EED8", stroke=LEGACY_INK, width=1.6))
    if len(label) > 1:
        out.append(glyphs.text(label, TWO_DIGIT_LEFT, INDEX_Y, INDEX_H, colour, weight=weight * 0.85,
                               tracking=TWO_DIGIT_TRACKING, condense=TWO_DIGIT_CONDENSE))
    else:
        out.append(glyphs.text(label, INDEX_X, INDEX_Y, INDEX_H, colour, weight=weight,
                               anchor="middle", tracking=0.6))
    if marked(label):
        out.append(index_bar(label, INDEX_X, INDEX_Y + INDEX_H + 11, INDEX_H, 1.0, colour, 5.5))
    # Long pips (swords, clubs) need more height to read as more than a line.
    size = CORNER_PIP * (1.45 if suit in ("Espadas", "Bastos") else 1.0)
    out.append(pip(doc, suit, INDEX_X, INDEX_Y + INDEX_H + 11 + PIP_DROP + size / 2 + (4 if legacy else 0),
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


# --- the engraved deck -------------------------------------------------------------------

# Aged card stock, darker than the Spanish cream, and the sepia printing ink.
AGED = "#E3CE9F"
AGED_EDGE = "#BE9E66"
SEPIA = "#2E1E12"
OLD_GOLD = "#B38B35"
# Deep suit inks for the frame and the index cartouches.
LEGACY_SUIT_INK = {"Oros": "#5E4210", "Copas": "#5A1419", "Espadas": "#142C48", "Bastos": "#183A22"}
# The frame: an outer rule (which carries the suit's breaks), a hatched band, an inner rule.
FRAME_OUT, FRAME_IN = 9.0, 19.0


def legacy_stock(doc):
    """Aged stock: a warm tan darkening towards the edges, with a few faint foxing spots
    (fixed positions, so regenerating gives the same files)."""
    fill = doc.radial(CX, CY * 0.95, 245, [(0, AGED), (0.6, AGED), (1, AGED_EDGE)])
    out = [path(card_outline(1.4), fill=fill, stroke=SEPIA, width=2.8)]
    for x, y, r in ((58, 150, 9), (205, 118, 6), (190, 300, 11), (76, 330, 7), (140, 250, 5), (224, 214, 4)):
        out.append(circle(x, y, r, fill="#8A6A3A", opacity=0.07))
        out.append(circle(x + 1, y - 1, r * 0.55, fill="#8A6A3A", opacity=0.06))
    return out, fill


def _break_starts(n, gap=17.0, seg=11.0):
    span = n * gap + max(0, n - 1) * seg
    return [CX - span / 2 + i * (gap + seg) for i in range(n)]


def legacy_frame(doc, suit, stock_fill):
    """A printed ornate double frame in the suit's deep ink. The breaks cut through the
    whole band (both rules and the hatching) at the top and the bottom: none for Oros,
    one for Copas, two for Espadas, three for Bastos."""
    ink = LEGACY_SUIT_INK[suit]
    a, b = FRAME_OUT, FRAME_IN
    band = Path().rrect(a, a, W - 2 * a, H - 2 * a, 12)
    band.extend(Path().rrect(b, b, W - 2 * b, H - 2 * b, 6))
    out = [path(band, fill=ink, opacity=0.12, fill_rule="evenodd"),
           path(hatch(band, 45, 3.0), stroke=ink, width=0.9, opacity=0.7),
           path(Path().rrect(a, a, W - 2 * a, H - 2 * a, 12), stroke=ink, width=3.4),
           path(Path().rrect(b, b, W - 2 * b, H - 2 * b, 6), stroke=ink, width=1.4),
           path(Path().rrect(b + 4, b + 4, W - 2 * b - 8, H - 2 * b - 8, 4), stroke=SEPIA, width=0.8, opacity=0.7)]
    # Lozenges at the middle of the long sides.
    for x in ((a + b) / 2, W - (a + b) / 2):
        lz = Path().poly([(x, CY - 14), (x + 6, CY), (x, CY + 14), (x - 6, CY)])
        out.append(path(lz, fill=OLD_GOLD, stroke=ink, width=1.4))
        out.append(circle(x, CY, 1.8, fill=ink))
    gap = 17.0
    for x0 in _break_starts(BREAKS[suit], gap):
        for y0, y1 in ((a - 3, b + 2), (H - b - 2, H - a + 3)):
            out.append(rect(x0, y0, gap, y1 - y0, stock_fill))
            for x in (x0, x0 + gap):
                out.append(path(Path().M(x, y0 + 3).L(x, y1 - 2), stroke=ink, width=1.6))
            out.append(circle(x0 + gap / 2, (y0 + y1) / 2, 2.2, fill=ink))
    return out


def corner_flourish(x, y, sx, sy, ink):
    """A small scroll inside the frame's corner: two curls and a leaf, mirrored by
    (sx, sy) for each corner."""
    def T(px, py):
        return (x + sx * px, y + sy * py)
    p = Path().M(*T(0, 34)).C(*T(0, 14), *T(6, 4), *T(22, 2)).C(*T(30, 1), *T(34, 6), *T(30, 10))
    p.C(*T(27, 13), *T(22, 10), *T(24, 7))
    p.M(*T(0, 34)).C(*T(1, 26), *T(6, 22), *T(10, 24)).C(*T(13, 26), *T(11, 30), *T(8, 29))
    leaf = Path().M(*T(4, 4)).C(*T(10, 6), *T(14, 12), *T(14, 16)).C(*T(8, 15), *T(4, 10), *T(4, 4)).Z()
    return [path(p, stroke=ink, width=1.8),
            path(leaf, fill=OLD_GOLD, stroke=ink, width=1.0),
            circle(*T(3, 3), 2.4, fill=ink)]


def cartouche_path(x0, y0, x1, y1, r):
    """A rectangle with its corners cut in concave curves: the index cartouche."""
    p = Path().M(x0 + r, y0).L(x1 - r, y0).Q(x1 - r, y0 + r, x1, y0 + r).L(x1, y1 - r)
    p.Q(x1 - r, y1 - r, x1 - r, y1).L(x0 + r, y1).Q(x0 + r, y1 - r, x0, y1 - r).L(x0, y0 + r)
    return p.Q(x0 + r, y0 + r, x0 + r, y0).Z()


def serif_text(label, x, y, height, colour, weight, condense, tracking):
    """Stroked digits with serif-like ends: a slab where a stroke ends upright, a ball
    terminal where it ends on a curve, a slant or inside the letter, as on old engraved cards."""
    p, w = glyphs.text_path(label, tracking)
    sx, sy = height / 10 * condense, height / 10
    x -= w * sx / 2
    p = p.transformed(lambda px, py: (x + px * sx, y + py * sy))
    sw = height * weight
    ends = Path()
    balls = []
    for sp in p.subpaths:
        if sp[-1][0] == "Z" or len(sp) < 2:
            continue
        first, second = sp[0][1], sp[1][1]
        last = sp[-1][-1]
        before = sp[-1][-2] if sp[-1][0] == "C" else (sp[-2][-1])
        for (ex, ey), (nx, ny) in ((first, second), (last, before)):
            dx, dy = ex - nx, ey - ny
            at_edge = min(abs(ey - y), abs(ey - y - height)) < 0.12 * height
            if at_edge and abs(dy) > 2.2 * abs(dx):
                half = sw * 1.05
                ends.M(ex - half, ey).L(ex + half, ey)
            else:
                balls.append(circle(ex, ey, sw * 0.72, fill=colour))
    return [path(p, stroke=colour, width=sw), path(ends, stroke=colour, width=sw * 0.55, cap="butt")] + balls


def legacy_corner(doc, suit, rank):
    label = str(rank)
    ink = LEGACY_SUIT_INK[suit]
    height = INDEX_H - 6
    if len(label) > 1:
        # Inside the printed frame's inner line, wide enough for two digits apart.
        x0, x1 = FRAME_IN + 3, FRAME_IN + 63
        condense, tracking = 0.62, 1.6
    else:
        x0, x1 = INDEX_X - 23, INDEX_X + 23
        condense, tracking = 1.0, 0.5
    y0, y1 = INDEX_Y - 9, INDEX_Y + INDEX_H + 9 + (6 if marked(label) else 0)
    out = [path(cartouche_path(x0 - 1.5, y0 - 1.5, x1 + 1.5, y1 + 1.5, 9), fill=OLD_GOLD, stroke=SEPIA, width=1.2),
           path(cartouche_path(x0, y0, x1, y1, 8), fill=ink),
           path(cartouche_path(x0 + 3.5, y0 + 3.5, x1 - 3.5, y1 - 3.5, 6), stroke=OLD_GOLD, width=1.0, opacity=0.9)]
    mid = (x0 + x1) / 2
    out += serif_text(label, mid, INDEX_Y, height, "#F4E7C4", 0.16, condense, tracking)
    if marked(label):
        out.append(index_bar(label, mid, INDEX_Y + height + 10, height, condense, "#F4E7C4", 4.0))
    size = CORNER_PIP * (1.45 if suit in ("Espadas", "Bastos") else 1.0)
    out.append(pip(doc, suit, INDEX_X, INDEX_Y + INDEX_H + 17 + PIP_DROP + size / 2, size, legacy=True, detail=False))
    return out


def legacy_ace(doc, suit):
    """The 1's engraved medallion: an oval with fine rays, drawn as many thin lines."""
    ink = LEGACY_SUIT_INK[suit]
    long_pip = suit in ("Espadas", "Bastos")
    rx, ry = (72, 150) if long_pip else (92, 92)
    oval = Path().ellipse(CX, CY, rx, ry)
    out = [path(oval, fill="#F1E2BC", stroke=ink, width=2.4)]
    rays = Path()
    n = 120
    for i in range(n):
        t = math.radians(i * 360 / n)
        c, s_ = math.cos(t), math.sin(t)
        rays.M(CX + rx * 0.45 * c, CY + ry * 0.45 * s_).L(CX + (rx - 5) * c, CY + (ry - 5) * s_)
    out.append(path(rays, stroke=ink, width=0.8, opacity=0.45))
    out.append(path(Path().ellipse(CX, CY, rx + 6, ry + 6), stroke=ink, width=1.0))
    for i in range(n // 3):
        t = math.radians(i * 360 / (n // 3))
        out.append(circle(CX + (rx + 11) * math.cos(t), CY + (ry + 11) * math.sin(t), 1.6, fill=OLD_GOLD))
    return out


def legacy_face(suit, rank):
    doc = Svg(W, H)
    stock_parts, fill = legacy_stock(doc)
    doc.add(*stock_parts)
    doc.add(*legacy_frame(doc, suit, fill))
    ink = LEGACY_SUIT_INK[suit]
    d = FRAME_IN + 4
    doc.add(*corner_flourish(W - d, d, -1, 1, ink), *corner_flourish(d, H - d, 1, -1, ink))
    if rank >= 8:
        doc.add(*figures.court(doc, suit, rank, "LegacyDeck", (CX, CY)))
    else:
        if rank == 1:
            doc.add(*legacy_ace(doc, suit))
        doc.add(*pips(doc, suit, rank, False, True))
    c = legacy_corner(doc, suit, rank)
    doc.add(group(c), rotated(c))
    return doc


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
    if legacy:
        return legacy_face(suit, rank)
    doc = Svg(W, H)
    doc.add(*stock(doc, legacy))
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
