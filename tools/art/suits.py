"""Suit pips. Each pip is drawn in its own box 100 units tall centred on the origin and
placed with a group transform, so one drawing serves the corner pip, the layouts and the
figures' emblems. The legacy look is the same silhouette in deeper inks with engraved
hatching in the shaded parts."""

from svg import Path, path, circle, ellipse, group, hatch, translate, clip_half

# Palettes: line, body, light, trim. Warm card room, as the art direction asks.
MODERN = {
    "Oros": dict(line="#8A5A00", body="#D9A21B", light="#F6D77A", trim="#B8830F"),
    "Copas": dict(line="#5C1015", body="#B3242B", light="#E0575D", trim="#D9A21B", trim_line="#8A5A00"),
    "Espadas": dict(line="#16324F", body="#2F5D8A", light="#A9C3DC", trim="#D9A21B", trim_line="#8A5A00"),
    "Bastos": dict(line="#24481F", body="#3F7A3A", light="#7DB06E", trim="#C9A66B"),
    "Hearts": dict(body="#C2262E", light="#E65A60"),
    "Diamonds": dict(body="#C2262E", light="#E65A60"),
    "Clubs": dict(body="#1E1E1E", light="#4A4A4A"),
    "Spades": dict(body="#1E1E1E", light="#4A4A4A"),
}

# The engraved deck: deeper, desaturated inks (old gold, oxblood, prussian blue, bottle
# green), printed flat and shaded with hatching instead of gradients.
LEGACY = {
    "Oros": dict(line="#3A2606", body="#B38B35", light="#D9BE7C", trim="#8A6A24"),
    "Copas": dict(line="#2A0A0C", body="#8E3338", light="#B05A56", trim="#B38B35", trim_line="#3A2606"),
    "Espadas": dict(line="#0B1828", body="#1F3D5E", light="#A7B1B6", trim="#B38B35", trim_line="#3A2606"),
    "Bastos": dict(line="#0F2618", body="#3F6B4A", light="#6F9172", trim="#A68E60"),
}

INK = "#2B2420"
LEGACY_INK = "#1A1410"

SPANISH_SUITS = ["Bastos", "Espadas", "Copas", "Oros"]
ENGLISH_SUITS = ["Diamonds", "Clubs", "Hearts", "Spades"]

# How tall a pip stands relative to its "size": swords and clubs are long and thin.
ASPECT = {"Oros": 1.0, "Copas": 1.0, "Espadas": 1.0, "Bastos": 1.0,
          "Hearts": 1.0, "Diamonds": 1.0, "Clubs": 1.0, "Spades": 1.0}


def _engrave(shape, colour, spacing=5.0, angle=35, width=1.3, opacity=0.8):
    return path(hatch(shape, angle, spacing), stroke=colour, width=width, opacity=opacity)


def _cross(shape, colour, split, spacing=3.2, width=0.9, opacity=0.75):
    """Engraved shade: cross-hatching on the side of `shape` right of x = split, the
    second layer a little further in so the shade deepens towards the edge."""
    a = clip_half(hatch(shape, 60, spacing), 1, 0, split)
    b = clip_half(hatch(shape, -30, spacing * 1.1), 1, 0, split + spacing * 2)
    a.extend(b)
    return path(a, stroke=colour, width=width, opacity=opacity)


# --- Spanish suits ---------------------------------------------------------------

def coin(doc, pal, legacy=False, detail=True):
    out = []
    outer = Path().circle(0, 0, 47)
    fill = pal["body"] if legacy else doc.radial(-14, -16, 64, [(0, pal["light"]), (0.55, pal["body"]), (1, pal["trim"])])
    out.append(path(outer, fill=fill, stroke=pal["line"], width=5))
    out.append(circle(0, 0, 36.5, stroke=pal["line"], stroke_width=2.6))
    if detail:
        # The rim's beading: small studs between the two rings.
        import math
        for i in range(16):
            a = math.radians(i * 22.5)
            out.append(circle(41.7 * math.cos(a), 41.7 * math.sin(a), 2.1, fill=pal["line"]))
    # An eight-rayed sun in the field.
    import math
    pts = []
    for i in range(16):
        r = 25 if i % 2 == 0 else 11
        a = math.radians(i * 22.5 - 90)
        pts.append((r * math.cos(a), r * math.sin(a)))
    sun = Path().poly(pts)
    out.append(path(sun, fill=pal["light"], stroke=pal["line"], width=2.4))
    out.append(circle(0, 0, 8, fill=pal["trim"], stroke=pal["line"], stroke_width=2.2))
    if legacy:
        # Engraved shade on the lower right of the ring.
        ring = Path().arc(0, 0, 45, -20, 160).arc(0, 0, 38, 160, -20, start=False).Z()
        out.append(_engrave(ring, pal["line"], 3.0, -50, 1.2))
        out.append(_cross(Path().circle(0, 0, 35), pal["line"], 6, 3.4, 1.0, 0.6))
    return out


def cup(doc, pal, legacy=False, detail=True):
    out = []
    bowl = (Path().M(-36, -40).C(-36, -8, -18, 4, -7, 6).L(7, 6).C(18, 4, 36, -8, 36, -40).Z())
    out.append(path(bowl, fill=pal["body"] if legacy else
                    doc.linear(-36, 0, 36, 0, [(0, pal["light"]), (0.45, pal["body"]), (1, pal["line"])]),
                    stroke=pal["line"], width=4))
    band = Path().M(-35, -27).C(-20, -21, 20, -21, 35, -27).L(34, -19).C(20, -13, -20, -13, -34, -19).Z()
    out.append(path(band, fill=pal["trim"], stroke=pal["trim_line"], width=2))
    out.append(ellipse(0, -40, 36, 8, fill=pal["trim"], stroke=pal["trim_line"], stroke_width=3))
    out.append(ellipse(0, -40, 29, 4.6, fill=pal["line"], opacity=0.55))
    stem = Path().M(-6, 5).L(-4.5, 27).L(4.5, 27).L(6, 5).Z()
    out.append(path(stem, fill=pal["trim"], stroke=pal["trim_line"], width=2.5))
    out.append(ellipse(0, 15, 11, 5.5, fill=pal["trim"], stroke=pal["trim_line"], stroke_width=2.5))
    foot = Path().M(-5, 26).C(-8, 36, -24, 40, -27, 47).L(27, 47).C(24, 40, 8, 36, 5, 26).Z()
    out.append(path(foot, fill=pal["trim"], stroke=pal["trim_line"], width=3))
    if legacy:
        shade = Path().M(6, -18).C(22, -14, 34, -22, 35, -30).C(34, -8, 18, 4, 7, 6).Z()
        out.append(_cross(bowl, pal["line"], 2, 3.4, 1.1, 0.8))
        out.append(_engrave(foot, pal["trim_line"], 3.0, -30, 1.0))
        del shade
    elif detail:
        out.append(path(Path().M(-24, -12).C(-20, -4, -14, 0, -8, 2), stroke="#FFFFFF", width=3, opacity=0.35))
    return out


def sword(doc, pal, legacy=False, detail=True):
    out = []
    blade = Path().poly([(0, -50), (8.5, -37), (8.5, 17), (-8.5, 17), (-8.5, -37)])
    out.append(path(blade, fill=pal["light"] if legacy else
                    doc.linear(-8.5, 0, 8.5, 0, [(0, pal["light"]), (0.5, "#E4EDF5"), (0.51, pal["light"]), (1, pal["body"])]),
                    stroke=pal["line"], width=3.4))
    out.append(path(Path().M(0, -40).L(0, 12), stroke=pal["line"], width=1.6, opacity=0.6))
    guard = (Path().M(-25, 22).C(-27, 14, -22, 13, -19, 17).L(19, 17).C(22, 13, 27, 14, 25, 22)
             .C(22, 27, 19, 26, 17, 24).L(-17, 24).C(-19, 26, -22, 27, -25, 22).Z())
    out.append(path(guard, fill=pal["trim"], stroke=pal["trim_line"], width=2.6))
    grip = Path().rrect(-5, 24, 10, 18, 2)
    out.append(path(grip, fill=pal["body"], stroke=pal["line"], width=2.4))
    if detail:
        for y in (29, 34, 39):
            out.append(path(Path().M(-4.5, y).L(4.5, y - 2.5), stroke=pal["line"], width=1.4))
    out.append(circle(0, 46, 6, fill=pal["trim"], stroke=pal["trim_line"], stroke_width=2.4))
    if legacy:
        half = Path().poly([(0, -50), (8.5, -37), (8.5, 17), (0, 17)])
        out.append(_engrave(half, pal["line"], 2.8, 90, 1.0, 0.7))
        out.append(_engrave(guard, pal["trim_line"], 2.6, 90, 0.9, 0.7))
    return out


def club(doc, pal, legacy=False, detail=True):
    out = []
    # A lopped branch: sawn face at the top, knots down its length, a rounded grip end.
    body = (Path().M(-13, -42).C(-13, -46, 13, -46, 13, -42).C(12, -16, 8, 18, 6.5, 40)
            .C(6, 49, -6, 49, -6.5, 40).C(-8, 18, -12, -16, -13, -42).Z())
    knots = [(-12.2, -20, -1), (10.6, -2, 1), (-8.6, 18, -1)]
    for x, y, side in knots:
        out.append(circle(x + side * 2.5, y, 5.6, fill=pal["body"], stroke=pal["line"], stroke_width=2.4))
    out.append(path(body, fill=pal["body"] if legacy else
                    doc.linear(-13, 0, 13, 0, [(0, pal["light"]), (0.45, pal["body"]), (1, pal["line"])]),
                    stroke=pal["line"], width=3.4))
    for x, y, side in knots:
        # The knot's own eye, in the wood's light tone.
        out.append(circle(x + side * 3.2, y, 2.4, fill=pal["trim"], stroke=pal["line"], stroke_width=1.4))
    # Sawn face with growth rings.
    out.append(ellipse(0, -42.5, 12.5, 4.6, fill=pal["trim"], stroke=pal["line"], stroke_width=2.2))
    out.append(ellipse(0, -42.5, 6.5, 2.2, stroke=pal["line"], stroke_width=1.2, opacity=0.7))
    # The grip: a binding band near the end, in the trim colour.
    out.append(path(Path().M(-6.6, 30).L(6.6, 30).L(6.2, 36).L(-6.2, 36).Z(), fill=pal["trim"], stroke=pal["line"], width=1.8))
    if detail:
        # Bark: a few short strokes down the wood.
        for x0, y0, y1 in ((-5, -34, -24), (4, -30, -16), (-3, -8, 6), (2, 8, 22)):
            out.append(path(Path().M(x0, y0).C(x0 + 1.5, (y0 + y1) / 2, x0 - 1, (y0 + y1) / 2, x0 + 0.5, y1),
                            stroke=pal["line"], width=1.5, opacity=0.55))
    if legacy:
        out.append(_cross(body, pal["line"], -1, 3.0, 1.0, 0.8))
    return out


# --- English suits ---------------------------------------------------------------

def heart_path():
    return (Path().M(0, 44).C(-10, 32, -48, 10, -48, -16).C(-48, -34, -35, -46, -22, -46)
            .C(-12, -46, -4, -40, 0, -30).C(4, -40, 12, -46, 22, -46).C(35, -46, 48, -34, 48, -16)
            .C(48, 10, 10, 32, 0, 44).Z())


def diamond_path():
    return (Path().M(0, -50).C(10, -32, 22, -16, 38, 0).C(22, 16, 10, 32, 0, 50)
            .C(-10, 32, -22, 16, -38, 0).C(-22, -16, -10, -32, 0, -50).Z())


def spade_path():
    return (Path().M(0, -50).C(-8, -34, -48, -14, -48, 10).C(-48, 26, -36, 34, -24, 34)
            .C(-14, 34, -7, 29, -3, 22).C(-4, 35, -10, 43, -19, 49).L(19, 49)
            .C(10, 43, 4, 35, 3, 22).C(7, 29, 14, 34, 24, 34).C(36, 34, 48, 26, 48, 10)
            .C(48, -14, 8, -34, 0, -50).Z())


def club_path():
    p = Path().circle(0, -25, 22).circle(-24, 8, 22).circle(24, 8, 22).circle(0, 0, 10)
    return p.M(-4, 4).C(-4, 30, -10, 42, -19, 49).L(19, 49).C(10, 42, 4, 30, 4, 4).Z()


ENGLISH_SHAPES = {"Hearts": heart_path, "Diamonds": diamond_path, "Spades": spade_path, "Clubs": club_path}


def english_pip(doc, suit, pal):
    shape = ENGLISH_SHAPES[suit]()
    return [path(shape, fill=pal["body"])]


# --- placing ---------------------------------------------------------------------

SPANISH_DRAW = {"Oros": coin, "Copas": cup, "Espadas": sword, "Bastos": club}


def pip(doc, suit, x, y, size, rot=0.0, legacy=False, detail=True):
    """The suit's pip centred at (x, y), `size` units tall."""
    if suit in SPANISH_DRAW:
        pal = (LEGACY if legacy else MODERN)[suit]
        parts = SPANISH_DRAW[suit](doc, pal, legacy, detail)
    else:
        parts = english_pip(doc, suit, MODERN[suit])
    return group(parts, translate(x, y, size / 100, rot))


def suit_colour(suit, legacy=False):
    pal = (LEGACY if legacy else MODERN)[suit]
    return pal.get("line", pal["body"]) if suit in SPANISH_DRAW else pal["body"]
