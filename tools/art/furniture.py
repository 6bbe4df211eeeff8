"""The card back and card parts, the baize, slot frames and icons, and every picture of
the play screen (badges, cursors, arrows, hints, buttons, result board, particles)."""

import math
import random

import icons
import pixels
from cards import W, H, CX, CY, card_outline, STOCK
from suits import pip, INK, SPANISH_SUITS, ENGLISH_SUITS
from svg import Path, Svg, path, rect, circle, ellipse, group, translate, soft_shadow, hatch

GOLD, GOLD_LINE, HIGHLIGHT = icons.GOLD, icons.GOLD_LINE, icons.HIGHLIGHT
BAIZE = {"Green": "#1F6B3A", "Blue": "#1D4E7A", "Red": "#7A1F2A"}
# Each baize has its back in the complementary colour, so a card back never melts into the
# felt it lies on: (name, centre, body, dark, lattice, trim).
BACKS = {
    "Green": ("CardBack", "#A8303C", "#8E2430", "#5E1520", "#C65A63", GOLD),
    "Blue": ("CardBackAmber", "#D98A35", "#B8641E", "#7A3A0C", "#E29A58", "#F6D58A"),
    "Red": ("CardBackTeal", "#2E9A89", "#1E7366", "#0E463F", "#5DB8A8", GOLD),
}
WHITE = "#FFFFFF"


# --- card back and parts ---------------------------------------------------------------------

def card_back(centre, back, back_dark, lattice, trim):
    doc = Svg(W, H)
    doc.add(path(card_outline(1.4), fill=STOCK, stroke=INK, width=2.8))
    inner = Path().rrect(16, 16, W - 32, H - 32, 8)
    doc.add(path(inner, fill=doc.radial(CX, CY, 230, [(0, centre), (0.6, back), (1, back_dark)])))
    # A lattice of diamonds through the centre: symmetric under a half turn.
    step = 26.0
    for ang in (45, -45):
        doc.add(path(hatch(inner, ang, step, through=(CX, CY)), stroke=lattice, width=1.5, opacity=0.6))
    for i in range(-7, 8):
        for j in range(-7, 8):
            x, y = CX + i * step, CY + j * step
            if 24 < x < W - 24 and 24 < y < H - 24 and (i + j) % 2 == 0:
                doc.add(circle(x, y, 2.2, fill=trim, opacity=0.85))
    doc.add(path(Path().rrect(16, 16, W - 32, H - 32, 8), stroke=trim, width=3))
    doc.add(path(Path().rrect(23, 23, W - 46, H - 46, 5), stroke=trim, width=1.2, opacity=0.8))
    # Central medallion: rings and a sixteen-point star (even counts keep the symmetry).
    doc.add(ellipse(CX, CY, 62, 84, fill=back_dark, stroke=trim, stroke_width=3))
    doc.add(ellipse(CX, CY, 54, 76, stroke=trim, stroke_width=1.2, opacity=0.8))
    pts = []
    for i in range(32):
        r = 46 if i % 2 == 0 else 22
        a = math.radians(i * 11.25)
        pts.append((CX + r * math.cos(a) * 0.9, CY + r * math.sin(a) * 1.2))
    doc.add(path(Path().poly(pts), fill=trim, stroke=GOLD_LINE, width=1.4))
    doc.add(circle(CX, CY, 14, fill=back, stroke=trim, stroke_width=2.4))
    doc.add(circle(CX, CY, 5, fill=trim))
    # Corner fans, each with its twin half a turn away.
    for x, y, rot in ((16, 16, 0), (W - 16, 16, 90)):
        fan = []
        for k in range(5):
            a0 = math.radians(8 + k * 16)
            fan.append(path(Path().M(0, 0).L(34 * math.cos(a0), 34 * math.sin(a0)), stroke=trim, width=1.6))
        fan.append(path(Path().arc(0, 0, 30, 0, 90), stroke=trim, width=2))
        fan.append(path(Path().arc(0, 0, 16, 0, 90).L(0, 0).Z(), fill=trim))
        doc.add(group(fan, translate(x, y, 1, rot)))
        doc.add(group(fan, f"rotate(180 {CX} {CY}) " + translate(x, y, 1, rot)))
    return doc


def card_shadow():
    # Larger than the card so the soft edge shows; the card sits 20 units in from each side.
    doc = Svg(W + 40, H + 40)
    doc.add(*soft_shadow(lambda g: Path().rrect(20 - g, 20 - g, W + 2 * g, H + 2 * g, 16 + g),
                         layers=10, spread=2.0, opacity=0.07))
    doc.add(path(Path().rrect(20, 20, W, H, 16), fill="#000", opacity=0.25))
    return doc


def enabled_marker():
    doc = Svg(64, 64)
    doc.add(circle(32, 32, 28, fill=HIGHLIGHT, opacity=0.25))
    doc.add(circle(32, 32, 18, fill=doc.radial(28, 26, 20, [(0, "#FFF4C2"), (1, HIGHLIGHT)]), stroke=GOLD_LINE, stroke_width=3))
    doc.add(path(Path().M(23, 33).L(30, 40).L(42, 25), stroke=INK, width=4.5))
    return doc


def trash_tint():
    doc = Svg(W, H)
    doc.add(path(card_outline(0), fill="#3A3A3A", opacity=0.45))
    return doc


def card_gloss():
    # The sheen on a live card; hidden while the card lies in the trash, so trashed cards look flat.
    doc = Svg(W, H)
    p = Path().M(14, 2).L(150, 2).L(2, 230).L(2, 14).Z()
    doc.add(path(p, fill=doc.linear(0, 0, 120, 160, [(0, WHITE, 0.35), (1, WHITE, 0)])))
    return doc


# --- baize, slots and their icons ---------------------------------------------------------------

def baize(colour):
    base = BAIZE[colour]
    doc = Svg(1600, 1000)
    doc.add(rect(0, 0, 1600, 1000, doc.radial(800, 480, 980, [(0, _mix(base, WHITE, 0.12)), (0.6, base), (1, _mix(base, "#000000", 0.45))])))
    rnd = random.Random(515 + len(colour))
    # Felt grain: thousands of tiny fibres, light and dark, at random angles.
    # Mottling first: broad, very faint patches, as felt never lies perfectly even.
    for _ in range(36):
        x, y, r = rnd.uniform(0, 1600), rnd.uniform(0, 1000), rnd.uniform(80, 220)
        tone = WHITE if rnd.random() < 0.5 else "#000000"
        doc.add(circle(x, y, r, fill=doc.radial(x, y, r, [(0, tone, 0.05), (1, tone, 0)])))
    for tone, op in ((WHITE, 0.05), ("#000000", 0.07)):
        p = Path()
        for _ in range(2600):
            x, y = rnd.uniform(0, 1600), rnd.uniform(0, 1000)
            a = rnd.uniform(0, math.pi)
            l = rnd.uniform(2.5, 7)
            p.M(x, y).L(x + l * math.cos(a), y + l * math.sin(a))
        doc.add(path(p, stroke=tone, width=1.3, opacity=op))
    return doc


def _mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(ca, cb))


def _dashed_rrect(x, y, w, h, r, dash, gap):
    """The dashes of a rounded rectangle's outline as short open subpaths, starting at the top
    edge's left end and running clockwise. Drawn as plain strokes, not with a dash pattern: the
    game's SVG loader fills a dashed stroke with stray lines now and then."""
    edges = [((x + r, y), (1, 0), w - 2 * r), ((x + w, y + r), (0, 1), h - 2 * r),
             ((x + w - r, y + h), (-1, 0), w - 2 * r), ((x, y + h - r), (0, -1), h - 2 * r)]
    centres = [(x + w - r, y + r), (x + w - r, y + h - r), (x + r, y + h - r), (x + r, y + r)]
    arc = math.pi * r / 2
    side = [(e, arc) for e in edges]
    total = sum(length + a for (_, _, length), a in side)

    def at(d):
        d %= total
        for i, ((start, direction, length), a) in enumerate(side):
            if d <= length:
                return start[0] + direction[0] * d, start[1] + direction[1] * d
            d -= length
            if d <= a:
                cx, cy = centres[i]
                angle = -math.pi / 2 + i * math.pi / 2 + d / r
                return cx + r * math.cos(angle), cy + r * math.sin(angle)
            d -= a
        return edges[0][0]

    p = Path()
    d = 0.0
    while d < total - 1e-6:
        end = min(d + dash, total)
        steps = max(1, math.ceil((end - d) / 2))
        pts = [at(d + (end - d) * k / steps) for k in range(steps + 1)]
        # Points inside a straight stretch add nothing.
        keep = [pts[0]] + [b for a, b, c in zip(pts, pts[1:], pts[2:])
                           if abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) > 1e-6]
        p.poly(keep + [pts[-1]], close=False)
        d += dash + gap
    return p


def slot_frame(w, h):
    doc = Svg(w, h)
    doc.add(path(Path().rrect(4, 4, w - 8, h - 8, 18), fill=WHITE, opacity=0.05))
    doc.add(path(_dashed_rrect(4, 4, w - 8, h - 8, 18, 18, 10), stroke=WHITE, width=4,
                 opacity=0.28))
    return doc


def meld_flash(w, h):
    doc = Svg(w, h)
    doc.add(path(Path().rrect(6, 6, w - 12, h - 12, 22), stroke=HIGHLIGHT, width=10, opacity=0.35))
    doc.add(path(Path().rrect(10, 10, w - 20, h - 20, 18), stroke=HIGHLIGHT, width=4))
    return doc


def place_glow(w, h):
    # A soft gold light round a place that would take the held card: bright at the rim,
    # fading inwards so the place's own frame and cards still show.
    doc = Svg(w, h)
    for inset, width, opacity in ((10, 20, 0.12), (14, 12, 0.22), (18, 6, 0.45)):
        doc.add(path(Path().rrect(inset, inset, w - 2 * inset, h - 2 * inset, 26), stroke=HIGHLIGHT,
                     width=width, opacity=opacity))
    doc.add(path(Path().rrect(24, 24, w - 48, h - 48, 20), fill=HIGHLIGHT, opacity=0.07))
    return doc


def key_highlight(w, h):
    # The keyboard's choice: a gold rim standing just outside a card, drawn behind it so it
    # never covers the card's index.
    doc = Svg(w, h)
    doc.add(path(Path().rrect(4, 4, w - 8, h - 8, 30), stroke=HIGHLIGHT, width=16, opacity=0.35))
    doc.add(path(Path().rrect(10, 10, w - 20, h - 20, 26), fill=HIGHLIGHT, stroke=GOLD_LINE,
                 width=3))
    return doc


def slot_icon(draw):
    doc = Svg(200, 200)
    doc.add(group(draw(WHITE), "scale(2)", 0.28))
    return doc


def ic_stock(c):
    out = []
    for i in range(3):
        out.append(path(Path().rrect(34 - i * 4, 22 + i * 6, 34, 50, 5), fill="none", stroke=c, width=5))
    return out


def ic_swap(c):
    return [icons.stroke(Path().M(30, 36).L(70, 36), c, 7), icons.stroke(Path().M(60, 26).L(70, 36).L(60, 46), c, 7),
            icons.stroke(Path().M(70, 64).L(30, 64), c, 7), icons.stroke(Path().M(40, 54).L(30, 64).L(40, 74), c, 7)]


def ic_coin(c):
    out = [icons.stroke(Path().circle(50, 50, 30), c, 6), icons.stroke(Path().circle(50, 50, 21), c, 3)]
    pts = []
    for i in range(16):
        r = 14 if i % 2 == 0 else 6
        a = math.radians(i * 22.5 - 90)
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    return out + [path(Path().poly(pts), fill=c)]


def ic_spade(c):
    from suits import spade_path
    return [group([path(spade_path(), fill="none", stroke=c, width=9)], translate(50, 50, 0.62))]


def ic_trash(c):
    return [icons.stroke(Path().M(30, 34).L(34, 80).L(66, 80).L(70, 34), c, 6), icons.stroke(Path().M(24, 30).L(76, 30), c, 6),
            icons.stroke(Path().M(42, 30).L(42, 22).L(58, 22).L(58, 30), c, 5),
            icons.stroke(Path().M(44, 42).L(45, 70).M(56, 42).L(55, 70), c, 4)]


def ic_hand(c):
    out = []
    for i, rot in enumerate((-24, -8, 8, 24)):
        out.append(group([path(Path().rrect(-12, -44, 24, 36, 4), fill="none", stroke=c, width=4.5)], translate(50, 82, 1, rot)))
    return out


def ic_meld(c):
    return [path(Path().rrect(20 + i * 14, 28, 26, 40, 4), fill="none", stroke=c, width=4.5) for i in range(3)]


# --- play-screen pictures ----------------------------------------------------------------------

def hand_shapes(pressed, skin, cuff):
    """The pointing hand's parts in a 100 x 140 box, index tip at the top."""
    top = 30 if pressed else 14
    finger = Path().M(36, 64).L(36, top + 8).C(36, top - 4, 56, top - 4, 56, top + 8).L(56, 62).Z()
    palm = (Path().M(30, 60).C(30, 54, 38, 52, 40, 58).L(42, 64).L(44, 56).C(46, 50, 56, 50, 57, 58).L(58, 66)
            .L(60, 58).C(62, 52, 72, 54, 72, 62).L(72, 70).C(74, 64, 84, 64, 84, 72).L(84, 96)
            .C(84, 112, 74, 118, 60, 118).L(46, 118).C(34, 118, 26, 110, 24, 98).L(18, 80)
            .C(16, 72, 24, 68, 28, 74).L(30, 80).Z())
    sleeve = Path().rrect(36, 116, 52, 22, 4)
    return [(finger, skin), (palm, skin), (sleeve, cuff)]


def smooth_hand(pressed=False, skin="#F2CFA4", cuff="#2F5D8A"):
    """A person's hand with the index finger out, tip at the top (100 x 140)."""
    doc = Svg(100, 140)
    doc.add(*soft_shadow(lambda g: Path().ellipse(58, 92, 28 + g, 34 + g), layers=4, spread=2, opacity=0.05))
    for shape, colour in hand_shapes(pressed, skin, cuff):
        doc.add(path(shape, fill=colour, stroke=INK, width=3.5))
    top = 30 if pressed else 14
    doc.add(path(Path().M(42, top + 12).C(44, top + 10, 48, top + 10, 50, top + 12), stroke=INK, width=2, opacity=0.5))
    return doc


def open_hand():
    """The other player's hand, reaching down from the top edge (tips at the bottom)."""
    doc = Svg(120, 160)
    skin, line = "#EBC49A", INK
    g = []
    g.append(path(Path().rrect(30, 2, 60, 34, 6), fill="#B3242B", stroke=line, width=3.5))
    palm = Path().M(28, 40).L(92, 40).L(94, 96).C(94, 110, 86, 118, 74, 120).L(46, 120).C(34, 118, 26, 110, 26, 96).Z()
    g.append(path(palm, fill=skin, stroke=line, width=3.5))
    for x, l in ((32, 140), (50, 152), (68, 150), (84, 136)):
        g.append(path(Path().M(x - 8, 108).L(x - 8, l - 8).C(x - 8, l + 2, x + 8, l + 2, x + 8, l - 8).L(x + 8, 108), fill=skin, stroke=line, width=3.5))
    g.append(path(Path().M(92, 56).L(104, 90).C(108, 100, 98, 106, 92, 96).L(90, 80), fill=skin, stroke=line, width=3.5))
    doc.add(*g)
    return doc


def badge(hand_doc_fn, rim="gold"):
    doc = Svg(200, 200)
    doc.add(*soft_shadow(lambda g: Path().circle(100, 104, 80 + g), layers=6, spread=1.5, opacity=0.06))
    light, dark = icons.RIMS[rim]
    doc.add(circle(100, 96, 80, fill=doc.linear(0, 16, 0, 176, [(0, light), (1, dark)])))
    doc.add(circle(100, 96, 68, fill=doc.radial(100, 80, 80, [(0, "#2A8A4E"), (1, "#16502B")])))
    hand_doc_fn(doc)
    return doc


def smooth_arrow():
    doc = Svg(200, 120)
    p = Path().M(10, 40).L(110, 40).L(110, 12).L(190, 60).L(110, 108).L(110, 80).L(10, 80).Z()
    doc.add(*soft_shadow(lambda g: p.transformed(lambda x, y: (x, y + 6)), layers=1, opacity=0.25))
    doc.add(path(p, fill=doc.linear(0, 12, 0, 108, [(0, "#FFE07A"), (0.5, GOLD), (1, "#B8830F")]), stroke=GOLD_LINE, width=5))
    doc.add(path(Path().M(20, 48).L(108, 48), stroke=WHITE, width=4, opacity=0.45))
    return doc


def ring(colour=HIGHLIGHT, size=300, width=14):
    doc = Svg(size, size)
    c = size / 2
    doc.add(circle(c, c, c - width, stroke=colour, stroke_width=width))
    doc.add(circle(c, c, c - width * 1.9, stroke=colour, stroke_width=width * 0.3, opacity=0.6))
    return doc


def swap_arrow(up=True):
    doc = Svg(120, 160)
    p = Path().M(60, 6).L(112, 66).L(80, 66).L(80, 154).L(40, 154).L(40, 66).L(8, 66).Z()
    if not up:
        p = p.transformed(lambda x, y: (x, 160 - y))
    doc.add(path(p, fill=doc.linear(0, 0, 120, 0, [(0, "#FFE07A"), (1, GOLD)]), stroke=GOLD_LINE, width=5, opacity=0.95))
    return doc


def popup(glyph, rim):
    """The small bubble shown over a meld when the other player undoes or rejects."""
    doc = Svg(200, 230)
    light, dark = icons.RIMS[rim]
    bubble = Path().M(100, 226).L(76, 184).L(40, 184).C(18, 184, 6, 170, 6, 148).L(6, 42)
    bubble.C(6, 20, 18, 6, 40, 6).L(160, 6).C(182, 6, 194, 20, 194, 42).L(194, 148)
    bubble.C(194, 170, 182, 184, 160, 184).L(124, 184).Z()
    doc.add(path(bubble, fill=icons.CREAM, stroke=dark, width=8))
    doc.add(group(icons.GLYPHS[glyph](dark), "translate(30,26) scale(1.4)"))
    return doc


def capsule():
    doc = Svg(200, 100)
    doc.add(path(Path().rrect(4, 8, 192, 88, 44), fill="#000", opacity=0.25))
    doc.add(path(Path().rrect(4, 4, 192, 88, 44), fill="#14301F", opacity=0.8, stroke=GOLD, width=4))
    return doc


def result_board():
    doc = Svg(720, 300)
    doc.add(*soft_shadow(lambda g: Path().rrect(10 - g, 18 - g, 700 + 2 * g, 272 + 2 * g, 30 + g), layers=8, spread=2, opacity=0.06))
    doc.add(path(Path().rrect(10, 10, 700, 272, 30), fill=doc.linear(0, 10, 0, 282, [(0, "#6B4424"), (1, "#3E2614")]), stroke=GOLD, width=6))
    doc.add(path(Path().rrect(24, 24, 672, 244, 20), stroke=GOLD, width=2, opacity=0.7))
    for i, (draw, tone) in enumerate(((_trophy, GOLD), (_lose, "#C65A63"), (_tie, "#A9C3DC"))):
        x = 130 + i * 230
        doc.add(path(Path().rrect(x - 90, 46, 180, 204, 18), fill="#000", opacity=0.22))
        doc.add(group(draw(tone), translate(x - 34, 58, 0.68)))
        doc.add(path(Path().rrect(x - 70, 136, 140, 96, 14), fill=icons.CREAM, opacity=0.95))
    return doc


def _trophy(c):
    cup = Path().M(26, 16).L(74, 16).C(74, 50, 64, 62, 50, 62).C(36, 62, 26, 50, 26, 16).Z()
    return [path(cup, fill=c, stroke=INK, width=4), icons.stroke(Path().arc(26, 30, 12, 90, 270), c, 6),
            icons.stroke(Path().arc(74, 30, 12, -90, 90), c, 6),
            path(Path().rrect(44, 60, 12, 14, 2), fill=c, stroke=INK, width=3),
            path(Path().rrect(32, 72, 36, 12, 3), fill=c, stroke=INK, width=4)]


def _lose(c):
    return [path(Path().circle(50, 50, 34), fill=c, stroke=INK, width=4),
            icons.stroke(Path().M(36, 36).L(64, 64).M(64, 36).L(36, 64), INK, 9)]


def _tie(c):
    return [path(Path().circle(50, 50, 34), fill=c, stroke=INK, width=4),
            icons.stroke(Path().M(34, 42).L(66, 42).M(34, 58).L(66, 58), INK, 9)]


def gold_coin(size=300, emblem="sun"):
    doc = Svg(size, size)
    s = size / 300
    doc.add(group([pip(doc, "Oros", 0, 0, 100)], translate(150 * s, 150 * s, 2.8 * s)))
    return doc


def crown_particle():
    doc = Svg(128, 128)
    doc.add(circle(64, 64, 60, fill=doc.radial(64, 64, 60, [(0, "#FFF4C2", 0.9), (0.5, HIGHLIGHT, 0.5), (1, HIGHLIGHT, 0)])))
    doc.add(group(icons.g_small_crown(GOLD, 50, 65, 1.3), "translate(14,18)"))
    doc.add(group([path(Path().poly([(21, 78), (19, 47), (37, 63), (50, 39), (63, 63), (81, 47), (79, 78)]), stroke=GOLD_LINE, width=3)],
                  "translate(14,18) scale(1)"))
    return doc


def spark():
    doc = Svg(64, 64)
    pts = []
    for i in range(8):
        r = 30 if i % 2 == 0 else 7
        a = math.radians(i * 45 - 90)
        pts.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    doc.add(circle(32, 32, 16, fill=HIGHLIGHT, opacity=0.3))
    doc.add(path(Path().poly(pts), fill="#FFF4C2", stroke=HIGHLIGHT, width=2))
    return doc


def suit_particle(suit):
    doc = Svg(96, 96)
    doc.add(pip(doc, suit, 48, 48, 84, detail=False))
    return doc


def sword(colour):
    """A big sword for the rematch dialog and the connecting screen, point up (80 x 300)."""
    doc = Svg(80, 300)
    blade = Path().poly([(40, 4), (52, 30), (52, 196), (28, 196), (28, 30)])
    doc.add(path(blade, fill=doc.linear(28, 0, 52, 0, [(0, "#DCE6EF"), (0.5, WHITE), (0.52, "#B7C8D8"), (1, "#7D95AC")]),
                 stroke="#16324F", width=3.5))
    doc.add(path(Path().M(40, 26).L(40, 188), stroke="#16324F", width=2, opacity=0.5))
    guard = Path().M(6, 206).C(2, 196, 10, 192, 16, 198).L(64, 198).C(70, 192, 78, 196, 74, 206).C(70, 214, 62, 212, 60, 208).L(20, 208).C(18, 212, 10, 214, 6, 206).Z()
    doc.add(path(guard, fill=GOLD, stroke=GOLD_LINE, width=3))
    doc.add(path(Path().rrect(32, 208, 16, 60, 4), fill=colour, stroke=INK, width=3))
    for y in range(218, 264, 10):
        doc.add(path(Path().M(33, y).L(47, y - 5), stroke=INK, width=1.8, opacity=0.7))
    doc.add(circle(40, 280, 13, fill=GOLD, stroke=GOLD_LINE, stroke_width=3))
    doc.add(circle(40, 280, 5, fill=colour))
    return doc


def spinner():
    doc = Svg(200, 200)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        op = 0.15 + 0.85 * (i / 11)
        doc.add(path(Path().M(100 + 56 * math.cos(a), 100 + 56 * math.sin(a)).L(100 + 84 * math.cos(a), 100 + 84 * math.sin(a)),
                     stroke=HIGHLIGHT, width=16, opacity=op))
    return doc


def status_light():
    # Drawn in white and greys: the game tints it yellow, green or red.
    doc = Svg(128, 128)
    doc.add(circle(64, 64, 60, fill=doc.radial(64, 64, 60, [(0, WHITE, 0.55), (1, WHITE, 0)])))
    doc.add(circle(64, 64, 34, fill=doc.radial(54, 52, 40, [(0, WHITE), (0.7, "#E0E0E0"), (1, "#A8A8A8")]), stroke="#6A6A6A", stroke_width=4))
    doc.add(ellipse(54, 50, 12, 8, fill=WHITE, opacity=0.9))
    return doc


def makers_badge():
    doc = Svg(200, 200)
    for rot in (-20, 20):
        doc.add(group([path(Path().poly([(-16, 0), (16, 0), (16, 86), (0, 72), (-16, 86)]), fill="#B3242B", stroke="#6E1419", width=3)],
                      translate(100, 110, 1, rot)))
    pts = []
    for i in range(24):
        r = 74 if i % 2 == 0 else 62
        a = math.radians(i * 15)
        pts.append((100 + r * math.cos(a), 90 + r * math.sin(a)))
    doc.add(path(Path().poly(pts), fill=doc.linear(0, 16, 0, 164, [(0, "#FFE07A"), (1, "#B8830F")]), stroke=GOLD_LINE, width=3))
    doc.add(circle(100, 90, 48, fill="#2F5D8A", stroke=GOLD_LINE, stroke_width=3))
    doc.add(group(icons.g_star(HIGHLIGHT), "translate(62,50) scale(0.76)"))
    return doc


def rematch_dialog():
    doc = Svg(480, 560)
    doc.add(*soft_shadow(lambda g: Path().rrect(10 - g, 18 - g, 460 + 2 * g, 532 + 2 * g, 36 + g), layers=8, spread=2, opacity=0.06))
    doc.add(path(Path().rrect(10, 10, 460, 532, 36), fill=doc.linear(0, 0, 0, 540, [(0, "#FFFDF6"), (1, "#EFE3C6")]), stroke=GOLD, width=8))
    doc.add(path(Path().rrect(26, 26, 428, 500, 24), stroke=GOLD_LINE, width=2, opacity=0.5))
    doc.add(path(Path().rrect(40, 40, 400, 80, 20), fill="#8E2430"))
    return doc


def speech_bubble(w=400, h=240, tail_right=True):
    doc = Svg(w, h)
    bw, bh = w - 12, h - 56
    b = Path().rrect(6, 6, bw, bh, 40)
    tx = w * (0.72 if tail_right else 0.28)
    tail = Path().M(tx - 30, bh).L(tx + (30 if tail_right else -30) * 0.4, h - 8).L(tx + 14, bh).Z()
    doc.add(path(Path().rrect(6, 14, bw, bh, 40), fill="#000", opacity=0.2))
    doc.add(path(tail, fill=icons.CREAM, stroke=INK, width=5))
    doc.add(path(b, fill=icons.CREAM, stroke=INK, width=5))
    doc.add(path(Path().M(tx - 26, bh - 2).L(tx + 10, bh - 2), stroke=icons.CREAM, width=8))
    return doc


# --- the lot ----------------------------------------------------------------------------------

def write_all(out):
    pics = {}
    for name, *colours in BACKS.values():
        pics[f"CardSprites/CardBackStyle/{name}"] = card_back(*colours)
    pics["CardSprites/CardParts/Shadow"] = card_shadow()
    pics["CardSprites/CardParts/Enabled"] = enabled_marker()
    pics["CardSprites/CardParts/TrashTint"] = trash_tint()
    pics["CardSprites/CardParts/Gloss"] = card_gloss()
    for colour in BAIZE:
        pics[f"Table/Table{colour}"] = baize(colour)
    pics["Table/SlotFrame"] = slot_frame(300, 440)
    pics["Table/SlotFrameMeld"] = slot_frame(560, 440)
    pics["Table/SlotFrameHand"] = slot_frame(1400, 440)
    pics["Table/MeldFlash"] = meld_flash(560, 440)
    pics["Table/PlaceGlow"] = place_glow(560, 440)
    pics["Table/KeyHighlight"] = key_highlight(300, 440)
    for name, draw in (("IconStock", ic_stock), ("IconSwap", ic_swap), ("CoinCenter", ic_coin), ("SpadeCenter", ic_spade),
                       ("IconTrash", ic_trash), ("IconHand", ic_hand), ("IconMeld", ic_meld)):
        pics[f"Table/{name}"] = slot_icon(draw)

    pics["PlayScreen/PixelatedHandSprite"] = badge(lambda d: d.add(group(pixels.hand_elements(False), "translate(58,30) scale(4.2)")))
    pics["PlayScreen/HumanHandSprite"] = badge(lambda d: _embed_hand(d))
    pics["PlayScreen/HandUp"] = pixels.hand_picture(False)
    pics["PlayScreen/HandDown"] = pixels.hand_picture(True)
    pics["PlayScreen/HumanHandUp"] = smooth_hand()
    pics["PlayScreen/HumanHandOnlineDummy"] = open_hand()
    pics["PlayScreen/PixelatedArrow"] = pixels.arrow_picture()
    pics["PlayScreen/SmoothArrow"] = smooth_arrow()
    pics["PlayScreen/PileRing"] = ring()
    pics["PlayScreen/SwapArrowUp"] = swap_arrow(True)
    pics["PlayScreen/SwapArrowDown"] = swap_arrow(False)
    pics["PlayScreen/ButtonUndo"] = icons.round_button("undo", "green")
    pics["PlayScreen/ButtonReject"] = icons.round_button("reject", "purple")
    pics["PlayScreen/PopUpUndo"] = popup("undo", "green")
    pics["PlayScreen/PopUpReject"] = popup("reject", "purple")
    pics["PlayScreen/ButtonExit"] = icons.round_button("exit", "red")
    pics["PlayScreen/ExitRing"] = ring(WHITE, 240, 12)
    pics["PlayScreen/ButtonSortPlayer"] = icons.round_button("sort_up", "gold")
    pics["PlayScreen/ButtonSortEnemy"] = icons.round_button("sort_down", "gold")
    pics["PlayScreen/ButtonChat"] = icons.round_button("chat", "blue")
    pics["PlayScreen/PileCounterCapsule"] = capsule()
    pics["PlayScreen/ResultBoard"] = result_board()
    pics["PlayScreen/Coin"] = gold_coin()
    pics["PlayScreen/RematchDialog"] = rematch_dialog()
    pics["PlayScreen/ButtonYes"] = icons.round_button("check", "green")
    pics["PlayScreen/ButtonNo"] = icons.round_button("close", "red")
    pics["PlayScreen/SwordPlayer"] = sword("#2F5D8A")
    pics["PlayScreen/SwordEnemy"] = sword("#B3242B")
    pics["PlayScreen/Spinner"] = spinner()
    pics["PlayScreen/GoodGameBubble"] = speech_bubble()
    pics["Particles/ParticleCorona"] = crown_particle()
    pics["Particles/ParticleSpark"] = spark()
    for suit in SPANISH_SUITS + ENGLISH_SUITS:
        pics[f"Particles/Particle{suit}"] = suit_particle(suit)
    pics["Online/PlayerSwordLocal"] = sword("#2F5D8A")
    pics["Online/PlayerSwordRemote"] = sword("#B3242B")
    pics["Online/Spinner"] = spinner()
    pics["Online/StatusLight"] = status_light()
    pics["Online/MakersBadge"] = makers_badge()
    pics["Online/ButtonExit"] = icons.round_button("back", "red")
    for name, doc in pics.items():
        doc.save(f"{out}/{name}.svg")
    return list(pics)


def _embed_hand(doc):
    from svg import embed
    embed(doc, smooth_hand(), "translate(58,30) scale(0.84)")
