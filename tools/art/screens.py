"""Pictures of the screens around the table: splash, menus, settings tiles, language
markers, dialogs, the online entry screens and keypad, chat (its emojis are emojis.py's) and the share picture."""

import math

import cards
import furniture
import glyphs
import icons
from suits import pip, INK
from svg import Path, Svg, path, rect, circle, ellipse, group, translate, soft_shadow, embed

GOLD, GOLD_LINE, HIGHLIGHT, CREAM = icons.GOLD, icons.GOLD_LINE, icons.HIGHLIGHT, icons.CREAM
RED, RED_DARK = "#B3242B", "#6E1419"


# --- helpers ----------------------------------------------------------------------------------

def clip_convex(subject, clip):
    """Sutherland-Hodgman: the part of convex polygon `subject` inside convex `clip`
    (both counter-clockwise or both clockwise). Stands in for clip paths."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def cut(p, q, a, b):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
        d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        if abs(d) < 1e-9:
            return q
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / d
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    out = list(subject)
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        inp, out = out, []
        if not inp:
            break
        s = inp[-1]
        for e in inp:
            if inside(e, a, b):
                if not inside(s, a, b):
                    out.append(cut(s, e, a, b))
                out.append(e)
            elif inside(s, a, b):
                out.append(cut(s, e, a, b))
            s = e
    return out


def disc(cx, cy, r, n=72):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def rect_pts(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def panel(w, h, fill_top="#FFFDF6", fill_bottom="#EFE3C6", rim=GOLD, radius=36):
    doc = Svg(w, h)
    doc.add(*soft_shadow(lambda g: Path().rrect(10 - g, 18 - g, w - 20 + 2 * g, h - 28 + 2 * g, radius + g),
                         layers=8, spread=2, opacity=0.06))
    doc.add(path(Path().rrect(10, 10, w - 20, h - 28, radius), fill=doc.linear(0, 0, 0, h, [(0, fill_top), (1, fill_bottom)]),
                 stroke=rim, width=8))
    doc.add(path(Path().rrect(26, 26, w - 52, h - 60, radius - 12), stroke=GOLD_LINE, width=2, opacity=0.45))
    return doc


def embossed_text(doc, s, x, y, height, fill=GOLD, outline=INK, anchor="middle", condense=1.0):
    doc.add(glyphs.text(s, x, y + height * 0.06, height, "#000000", weight=0.34, anchor=anchor, condense=condense).replace("<path", '<path opacity="0.35"', 1))
    doc.add(glyphs.text(s, x, y, height, outline, weight=0.34, anchor=anchor, condense=condense))
    doc.add(glyphs.text(s, x, y, height, fill, weight=0.18, anchor=anchor, condense=condense))


def mini_card(doc, suit, rank, style, x, y, scale, rot=0.0):
    embed(doc, cards.face(suit, rank, style), f"translate({x},{y}) rotate({rot}) scale({scale}) translate(-130,-200)")


def mini_back(doc, x, y, scale, rot=0.0):
    embed(doc, furniture.card_back(*furniture.BACKS["Green"][1:]), f"translate({x},{y}) rotate({rot}) scale({scale}) translate(-130,-200)")


# --- splash -----------------------------------------------------------------------------------

def logo():
    doc = Svg(1000, 560)
    # A fan of cards behind the name.
    mini_back(doc, 380, 210, 0.78, -24)
    mini_card(doc, "Oros", 1, "SpanishDeck", 500, 190, 0.8, 0)
    mini_card(doc, "Espadas", 10, "SpanishDeck", 620, 210, 0.78, 24)
    band = Path().rrect(40, 300, 920, 170, 40)
    doc.add(path(band.transformed(lambda x, y: (x, y + 10)), fill="#000", opacity=0.3))
    doc.add(path(band, fill=doc.linear(0, 300, 0, 470, [(0, "#A8303C"), (1, "#6E1419")]), stroke=GOLD, width=8))
    doc.add(path(Path().rrect(56, 316, 888, 138, 28), stroke=GOLD, width=2.5, opacity=0.7))
    embossed_text(doc, "TARABEL", 500, 334, 100)
    # "515" on a gold seal at the right of the band.
    doc.add(circle(858, 300, 74, fill=doc.radial(840, 280, 90, [(0, "#FFE07A"), (1, "#B8830F")]), stroke=GOLD_LINE, stroke_width=6))
    doc.add(circle(858, 300, 60, stroke=GOLD_LINE, stroke_width=2.5))
    doc.add(glyphs.text("515", 858, 277, 46, RED_DARK, weight=0.22, anchor="middle", tracking=0.3))
    return doc


def ribbon():
    doc = Svg(1000, 200)
    for side in (-1, 1):
        x = 500 + side * 400
        tail = Path().poly([(x, 50), (x + side * 90, 50), (x + side * 60, 100), (x + side * 90, 150), (x, 150)])
        doc.add(path(tail, fill=RED_DARK, stroke="#3E0A0D", width=4))
    body = Path().M(120, 30).C(350, 10, 650, 10, 880, 30).L(880, 130).C(650, 110, 350, 110, 120, 130).Z()
    doc.add(path(body, fill=doc.linear(0, 20, 0, 130, [(0, "#D0454C"), (1, RED)]), stroke="#3E0A0D", width=5))
    doc.add(path(Path().M(140, 44).C(350, 26, 650, 26, 860, 44), stroke=GOLD, width=4))
    doc.add(path(Path().M(140, 116).C(350, 98, 650, 98, 860, 116), stroke=GOLD, width=4))
    return doc


def new_version_notice():
    doc = panel(800, 520)
    doc.add(path(Path().rrect(40, 40, 720, 96, 24), fill="#8E2430"))
    doc.add(group(icons.g_back(CREAM), "translate(400,60) rotate(-90) scale(0.9) translate(-50,-50)"))
    doc.add(path(Path().rrect(90, 400, 620, 34, 17), fill="#000", opacity=0.15))
    return doc


def timeout_bar():
    # Scaled in x at run time, so it is a small square of colour with soft ends.
    doc = Svg(20, 20)
    doc.add(rect(0, 2, 20, 16, doc.linear(0, 0, 0, 20, [(0, "#FFE07A"), (1, GOLD)])))
    return doc


def store_badge(kind):
    doc = Svg(540, 160)
    doc.add(path(Path().rrect(4, 4, 532, 152, 26), fill="#111111", stroke="#A6A6A6", width=4))
    if kind == "google":
        # A generic play mark in four card-room colours (not any store's trade mark).
        tri = [(60, 32), (140, 80), (60, 128)]
        doc.add(path(Path().poly(tri), fill=GOLD))
        doc.add(path(Path().poly([(60, 32), (100, 80), (60, 128)]), fill="#3F7A3A"))
        doc.add(path(Path().poly([(60, 32), (140, 80), (100, 80)]), fill="#2F5D8A"))
        doc.add(path(Path().poly([(60, 128), (140, 80), (100, 80)]), fill=RED))
    else:
        doc.add(group(icons.g_store(CREAM), "translate(40,20) scale(1.2)"))
    doc.add(path(Path().rrect(180, 52, 300, 14, 7), fill="#FFFFFF", opacity=0.6))
    doc.add(path(Path().rrect(180, 84, 220, 26, 13), fill="#FFFFFF"))
    return doc


# --- menus ------------------------------------------------------------------------------------

def play_button():
    doc = icons.round_button(lambda c: icons.g_play("#3F7A3A"), "gold", 320)
    return doc


def settings_tile(draw_face, rim="gold"):
    doc = Svg(240, 240)
    doc.add(*soft_shadow(lambda g: Path().rrect(16 - g, 24 - g, 208 + 2 * g, 208 + 2 * g, 34 + g), layers=6, spread=1.6, opacity=0.07))
    light, dark = icons.RIMS[rim]
    doc.add(path(Path().rrect(16, 16, 208, 208, 34), fill=doc.linear(0, 16, 0, 224, [(0, light), (1, dark)])))
    doc.add(path(Path().rrect(28, 28, 184, 184, 24), fill=doc.radial(100, 80, 160, [(0, "#FFFFFF"), (0.5, CREAM), (1, "#E8DDC2")])))
    draw_face(doc)
    return doc


def tile_deck(style, suit, rank):
    def face(doc):
        mini_card(doc, suit, rank, style, 120, 120, 0.42)
    return settings_tile(face)


def tile_number(n, on):
    def face(doc):
        doc.add(glyphs.text(str(n), 120, 56, 128, INK if on else "#8A7F6E", weight=0.2, anchor="middle"))
        if on:
            doc.add(circle(182, 186, 22, fill="#3F7A3A"))
            doc.add(group(icons.g_check(CREAM), "translate(163,167) scale(0.38)"))
    return settings_tile(face)


def tile_table(colour):
    def face(doc):
        base = furniture.BAIZE[colour]
        doc.add(path(Path().rrect(44, 44, 152, 152, 18), fill=doc.radial(120, 110, 120, [(0, furniture._mix(base, "#FFFFFF", 0.15)), (1, base)]),
                     stroke=INK, width=3))
        mini_back(doc, 120, 122, 0.24, -10)
    return settings_tile(face)


def _star(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return Path().poly(pts)


# The computer's level: one star for the easy opponent, three for the expert.
def tile_level(expert):
    def face(doc):
        stars = [(72, 142, 34, 14), (168, 142, 34, 14), (120, 92, 44, 18)] if expert else [(120, 124, 58, 24)]
        for cx, cy, outer, inner in stars:
            doc.add(path(_star(cx, cy, outer, inner), fill=INK, stroke=INK, width=6))
    return settings_tile(face)


def tile_sound(on):
    def face(doc):
        doc.add(group(icons.g_speaker(INK if on else "#8A7F6E", on), "translate(40,40) scale(1.6)"))
    return settings_tile(face)


def tile_sound_level(bars):
    # The speaker with one to three waves for quiet, normal and loud.
    def face(doc):
        body = Path().M(52, 96).L(78, 96).L(110, 66).L(110, 174).L(78, 144).L(52, 144).Z()
        doc.add(path(body, fill=INK, stroke=INK, width=8))
        for i in range(bars):
            r = 26 + 22 * i
            doc.add(path(Path().arc(112, 120, r, -45, 45), stroke=INK, width=11))
    return settings_tile(face)


def tile_pace(fast):
    # One chevron at the usual pace, two when fast.
    def face(doc):
        colour = INK if fast else "#5A5046"
        shifts = (-26, 26) if fast else (0,)
        for dx in shifts:
            doc.add(path(Path().M(98 + dx, 76).L(142 + dx, 120).L(98 + dx, 164), stroke=colour, width=20))
    return settings_tile(face)


def tile_glow(on):
    # A card over a softly glowing slot frame; the frame is bare when the glow is off.
    def face(doc):
        if on:
            for g, op in ((22, 0.12), (14, 0.2), (7, 0.3)):
                doc.add(path(Path().rrect(54 - g, 62 - g, 132 + 2 * g, 116 + 2 * g, 16 + g), fill=HIGHLIGHT, opacity=op))
        doc.add(path(Path().rrect(54, 62, 132, 116, 16), stroke=HIGHLIGHT if on else "#8A7F6E", width=7))
        mini_back(doc, 120, 120, 0.2, -8)
    return settings_tile(face)


def tile_full_screen(on):
    # Four corners pointing out round a window (full screen), or folded in (a window).
    def face(doc):
        colour = INK if on else "#8A7F6E"
        for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            if on:
                cx, cy = 120 + sx * 62, 120 + sy * 62
                p = Path().M(cx - sx * 30, cy).L(cx, cy).L(cx, cy - sy * 30)
            else:
                cx, cy = 120 + sx * 34, 120 + sy * 34
                p = Path().M(cx + sx * 28, cy).L(cx, cy).L(cx, cy + sy * 28)
            doc.add(path(p, stroke=colour, width=14))
        if on:
            doc.add(path(Path().rrect(88, 96, 64, 48, 8), stroke=colour, width=6))
    return settings_tile(face)


# Circle flags for the nine languages, built from convex pieces clipped to a disc.
def _lang_pieces(code):
    R = [(0, 0), (1, 0), (1, 1), (0, 1)]

    def band(y0, y1):
        return [(0, y0), (1, y0), (1, y1), (0, y1)]

    def col(x0, x1):
        return [(x0, 0), (x1, 0), (x1, 1), (x0, 1)]

    if code == "es":
        return [(R, "#C60B1E"), (band(0.25, 0.75), "#FFC400")]
    if code == "fr":
        return [(col(0, 0.34), "#0055A4"), (col(0.34, 0.66), "#FFFFFF"), (col(0.66, 1), "#EF4135")]
    if code == "it":
        return [(col(0, 0.34), "#009246"), (col(0.34, 0.66), "#FFFFFF"), (col(0.66, 1), "#CE2B37")]
    if code == "de":
        return [(band(0, 0.34), "#1E1E1E"), (band(0.34, 0.66), "#DD0000"), (band(0.66, 1), "#FFCE00")]
    if code == "ru":
        return [(band(0, 0.34), "#FFFFFF"), (band(0.34, 0.66), "#0039A6"), (band(0.66, 1), "#D52B1E")]
    if code == "pt":
        return [(col(0, 0.42), "#006600"), (col(0.42, 1), "#FF0000"), (disc(0.42, 0.5, 0.16, 24), "#FFCC00"),
                (disc(0.42, 0.5, 0.09, 24), "#FFFFFF")]
    if code == "ja":
        return [(R, "#FFFFFF"), (disc(0.5, 0.5, 0.22, 36), "#BC002D")]
    if code == "zh":
        star = []
        for i in range(10):
            r = 0.16 if i % 2 == 0 else 0.065
            a = math.radians(-90 + i * 36)
            star.append((0.34 + r * math.cos(a), 0.36 + r * math.sin(a)))
        # A star is not convex: draw it as five convex kites round its centre.
        kites = [[(0.34, 0.36), star[(2 * k - 1) % 10], star[2 * k], star[2 * k + 1]] for k in range(5)]
        return [(R, "#DE2910")] + [(k, "#FFDE00") for k in kites]
    if code == "en":
        def diag(w, flip):
            pts = [(0, 0), (w, 0), (1, 1 - w), (1, 1), (1 - w, 1), (0, w)]
            return [(1 - x, y) for x, y in pts] if flip else pts
        return [(R, "#012169"), (diag(0.12, False), "#FFFFFF"), (diag(0.12, True), "#FFFFFF"),
                (diag(0.05, False), "#C8102E"), (diag(0.05, True), "#C8102E"),
                (band(0.36, 0.64), "#FFFFFF"), (col(0.36, 0.64), "#FFFFFF"),
                (band(0.42, 0.58), "#C8102E"), (col(0.42, 0.58), "#C8102E")]
    raise KeyError(code)


def language_marker(code, size=120):
    doc = Svg(size, size)
    c, r = size / 2, size / 2 - 8
    doc.add(circle(c, c + 3, r + 4, fill="#000", opacity=0.25))
    clip = disc(c, c, r)
    x0 = c - r
    for pts, colour in _lang_pieces(code):
        sub = [(x0 + x * 2 * r, x0 + y * 2 * r) for x, y in pts]
        if _area(sub) < 0:
            sub.reverse()
        piece = clip_convex(sub, clip)
        if len(piece) > 2:
            doc.add(path(Path().poly(piece), fill=colour))
    doc.add(circle(c, c, r, stroke=CREAM, stroke_width=5))
    doc.add(ellipse(c - r * 0.3, c - r * 0.45, r * 0.45, r * 0.22, fill="#FFFFFF", opacity=0.18))
    return doc


def _area(pts):
    return sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1] for i in range(len(pts))) / 2


def language_bar():
    doc = Svg(1240, 170)
    doc.add(path(Path().rrect(6, 14, 1228, 150, 75), fill="#000", opacity=0.3))
    doc.add(path(Path().rrect(6, 6, 1228, 150, 75), fill=doc.linear(0, 0, 0, 160, [(0, "#3A2A1E"), (1, "#22170F")]), stroke=GOLD, width=5))
    return doc


def selected_frame():
    doc = Svg(150, 150)
    doc.add(circle(75, 75, 66, stroke=HIGHLIGHT, stroke_width=10))
    doc.add(circle(75, 75, 72, stroke=GOLD_LINE, stroke_width=2))
    return doc


def dialog_button(rim):
    doc = Svg(360, 130)
    light, dark = icons.RIMS[rim]
    doc.add(path(Path().rrect(6, 16, 348, 106, 53), fill="#000", opacity=0.25))
    doc.add(path(Path().rrect(6, 6, 348, 106, 53), fill=doc.linear(0, 6, 0, 112, [(0, light), (1, dark)])))
    doc.add(path(Path().M(40, 28).C(120, 20, 240, 20, 320, 28), stroke="#FFFFFF", width=6, opacity=0.25))
    return doc


def about_page():
    doc = Svg(600, 820)
    doc.add(*soft_shadow(lambda g: Path().rrect(10 - g, 18 - g, 580 + 2 * g, 792 + 2 * g, 22 + g), layers=8, spread=2, opacity=0.06))
    doc.add(path(Path().rrect(10, 10, 580, 792, 22), fill=doc.radial(300, 380, 520, [(0, "#FFFDF6"), (1, "#EADDBC")]), stroke=INK, width=4))
    doc.add(path(Path().rrect(30, 30, 540, 752, 14), stroke=GOLD_LINE, width=2.5))
    for x, y, rot in ((30, 30, 0), (570, 30, 90), (570, 782, 180), (30, 782, 270)):
        doc.add(group([path(Path().arc(0, 0, 26, 0, 90), stroke=GOLD_LINE, width=3),
                       circle(12, 12, 5, fill=GOLD)], translate(x, y, 1, rot)))
    doc.add(group([pip(doc, "Oros", 0, 0, 70)], translate(300, 110)))
    return doc


def stop_sign():
    doc = Svg(300, 300)
    pts = [(150 + 136 * math.cos(math.radians(22.5 + 45 * i)), 150 + 136 * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]
    inner = [(150 + 118 * math.cos(math.radians(22.5 + 45 * i)), 150 + 118 * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]
    doc.add(path(Path().poly([(x, y + 8) for x, y in pts]), fill="#000", opacity=0.3))
    doc.add(path(Path().poly(pts), fill=CREAM, stroke=INK, width=4))
    doc.add(path(Path().poly(inner), fill=doc.linear(0, 30, 0, 270, [(0, "#D0454C"), (1, RED_DARK)])))
    # A cut wire: the network is away.
    doc.add(group(icons.g_globe(CREAM), "translate(60,60) scale(1.8)"))
    doc.add(path(Path().M(80, 220).L(220, 80), stroke=CREAM, width=18))
    doc.add(path(Path().M(80, 220).L(220, 80), stroke=RED_DARK, width=6))
    return doc


def blocker():
    doc = Svg(16, 16)
    doc.add(rect(0, 0, 16, 16, "#000000"))
    return doc


def share_picture():
    doc = Svg(1200, 630)
    embed(doc, furniture.baize("Green"), "scale(0.75,0.63)")
    # Cards scattered on the felt at both sides, the logo in the middle.
    for suit, rank, x, y, rot in (("Copas", 1, 130, 200, -18), ("Bastos", 8, 200, 470, 12),
                                  ("Oros", 9, 1070, 190, 16), ("Espadas", 7, 1000, 470, -10)):
        mini_card(doc, suit, rank, "SpanishDeck", x, y, 0.62, rot)
    embed(doc, logo(), "translate(150,50) scale(0.9)")
    return doc


# --- online entry screens ----------------------------------------------------------------------

def big_button(glyph, rim, size=300):
    return icons.round_button(glyph, rim, size)


def keypad_panel():
    doc = Svg(1400, 400)
    doc.add(path(Path().rrect(6, 14, 1388, 380, 60), fill="#000", opacity=0.3))
    doc.add(path(Path().rrect(6, 6, 1388, 380, 60), fill="#14301F", opacity=0.85, stroke=GOLD, width=5))
    return doc


def code_field():
    doc = Svg(600, 180)
    doc.add(path(Path().rrect(6, 14, 588, 160, 30), fill="#000", opacity=0.3))
    doc.add(path(Path().rrect(6, 6, 588, 160, 30), fill=CREAM, stroke=GOLD, width=6))
    for i in range(4):
        doc.add(path(Path().M(90 + i * 140, 136).L(150 + i * 140, 136), stroke=INK, width=5, opacity=0.3))
    return doc


def local_play_glyph(c):
    # The computer's chunky hand, for "play against the computer".
    import pixels
    return [group(pixels.hand_elements(False), "translate(20,6) scale(3.1)")]


# --- chat -------------------------------------------------------------------------------------

def chat_panel():
    doc = Svg(1600, 700)
    doc.add(path(Path().rrect(6, 6, 1588, 700, 60), fill=doc.linear(0, 0, 0, 700, [(0, "#3A2A1E"), (1, "#22170F")]), stroke=GOLD, width=6))
    doc.add(path(Path().rrect(40, 60, 1520, 250, 30), fill="#000", opacity=0.2))
    doc.add(path(Path().rrect(40, 360, 1520, 250, 30), fill="#000", opacity=0.2))
    return doc


def phrase_button():
    doc = Svg(440, 150)
    doc.add(path(Path().rrect(6, 16, 428, 126, 40), fill="#000", opacity=0.25))
    doc.add(path(Path().rrect(6, 6, 428, 126, 40), fill=CREAM, stroke="#2F5D8A", width=6))
    return doc


def emoji_button():
    doc = Svg(200, 200)
    doc.add(circle(100, 106, 88, fill="#000", opacity=0.25))
    doc.add(circle(100, 100, 88, fill=CREAM, stroke="#2F5D8A", stroke_width=6))
    return doc


def write_all(out):
    pics = {}
    pics["Splash/Logo"] = logo()
    pics["Splash/Ribbon"] = ribbon()
    pics["Splash/Coin"] = furniture.gold_coin()
    pics["Splash/NewVersionNotice"] = new_version_notice()
    pics["Splash/TimeOutBar"] = timeout_bar()
    pics["Splash/GoogleStore"] = store_badge("google")
    pics["Splash/AppStore"] = store_badge("apple")

    pics["Menus/ButtonPlay"] = play_button()
    for name, glyph, rim in (("MiscMenu", "menu", "gold"), ("Store", "store", "teal"), ("Rate", "rate", "gold"),
                             ("Leaderboard", "leaderboard", "purple"), ("Email", "email", "blue"), ("Help", "help", "green"),
                             ("Share", "share", "teal"), ("Settings", "settings", "ink"), ("About", "about", "blue"),
                             ("Exit", "back", "red"), ("Close", "close", "red")):
        pics[f"Menus/Button{name}"] = icons.round_button(glyph, rim)
    pics["Menus/TileDeckSpanish"] = tile_deck("SpanishDeck", "Oros", 1)
    pics["Menus/TileDeckLegacy"] = tile_deck("LegacyDeck", "Copas", 10)
    pics["Menus/TileDeckEnglish"] = tile_deck("EnglishDeck", "Spades", 1)
    pics["Menus/TileDeal8On"] = tile_number(8, True)
    pics["Menus/TileDeal8Off"] = tile_number(9, False)
    for colour in furniture.BAIZE:
        pics[f"Menus/TileTable{colour}"] = tile_table(colour)
    pics["Menus/TileSoundsOn"] = tile_sound(True)
    pics["Menus/TileSoundsOff"] = tile_sound(False)
    pics["Menus/TileLevelEasy"] = tile_level(False)
    pics["Menus/TileLevelExpert"] = tile_level(True)
    pics["Menus/TileSoundsQuiet"] = tile_sound_level(1)
    pics["Menus/TileSoundsLoud"] = tile_sound_level(3)
    pics["Menus/TilePaceNormal"] = tile_pace(False)
    pics["Menus/TilePaceFast"] = tile_pace(True)
    pics["Menus/TileGlowOn"] = tile_glow(True)
    pics["Menus/TileGlowOff"] = tile_glow(False)
    pics["Menus/TileFullScreenOn"] = tile_full_screen(True)
    pics["Menus/TileFullScreenOff"] = tile_full_screen(False)
    pics["Menus/LanguageBar"] = language_bar()
    for code in ("es", "en", "pt", "fr", "it", "de", "ru", "zh", "ja"):
        pics[f"Menus/Language_{code}"] = language_marker(code)
    pics["Menus/LanguageSelectedFrame"] = selected_frame()
    pics["Menus/DialogBox"] = panel(900, 560)
    pics["Menus/DialogButtonOk"] = dialog_button("green")
    pics["Menus/DialogButtonCancel"] = dialog_button("red")
    pics["Menus/SettingsPanel"] = panel(1200, 800, "#2A4A34", "#17301F")
    pics["Menus/LeaderboardPanel"] = panel(1400, 920, "#3A2F5A", "#1E1833")
    pics["Menus/AboutPage"] = about_page()
    pics["Menus/StopSign"] = stop_sign()
    pics["Menus/Blocker"] = blocker()
    pics["shareTarabel515"] = share_picture()

    pics["Online/ButtonPlayOnline"] = big_button("globe", "blue")
    pics["Online/ButtonPlayLocal"] = big_button(local_play_glyph, "green")
    pics["Online/ButtonLock"] = big_button("lock", "gold")
    pics["Online/ButtonKey"] = big_button("key", "gold")
    pics["Online/ButtonRandom"] = big_button("random", "teal")
    for d in range(10):
        pics[f"Online/Key{d}"] = icons.round_button(icons.g_digit(str(d)), "gold")
    pics["Online/KeyBackspace"] = icons.round_button("backspace", "red")
    pics["Online/KeypadPanel"] = keypad_panel()
    pics["Online/CodeField"] = code_field()

    pics["Chat/ChatPanel"] = chat_panel()
    pics["Chat/PhraseButton"] = phrase_button()
    pics["Chat/EmojiButton"] = emoji_button()
    pics["Chat/SpeechBubble"] = furniture.speech_bubble(500, 260, False)
    pics["Chat/ButtonClose"] = icons.round_button("close", "red")
    for name, doc in pics.items():
        doc.save(f"{out}/{name}.svg")
    return list(pics)
