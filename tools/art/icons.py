"""One-colour glyphs in a 100-unit box (centre 50,50) and the round button they sit on.
Every glyph is stroked at the same weight, so buttons across the game match."""

import math

import glyphs
from svg import Path, Svg, path, circle, group, translate, soft_shadow

WEIGHT = 10.0
INK = "#2B2420"
CREAM = "#FBF6E9"
GOLD = "#D9A21B"
GOLD_LINE = "#8A5A00"
HIGHLIGHT = "#F4C542"

RIMS = {
    "red": ("#B3242B", "#6E1419"), "gold": ("#D9A21B", "#8A5A00"), "blue": ("#2F5D8A", "#16324F"),
    "green": ("#3F7A3A", "#24481F"), "purple": ("#6B3F8A", "#3C2150"), "ink": ("#3A322C", "#1E1E1E"),
    "teal": ("#2A7F7A", "#14423F"),
}


def stroke(p, colour, w=WEIGHT):
    return path(p, stroke=colour, width=w)


def fill(p, colour):
    return path(p, fill=colour)


def arrow_head(x, y, ang, size=16):
    a = math.radians(ang)
    l, r = a + math.radians(150), a - math.radians(150)
    return Path().M(x + size * math.cos(l), y + size * math.sin(l)).L(x, y).L(x + size * math.cos(r), y + size * math.sin(r))


# --- glyphs: each returns element strings in colour c --------------------------------------

def g_exit(c):
    return [stroke(Path().M(32, 32).L(68, 68).M(68, 32).L(32, 68), c, 12)]


def g_close(c):
    return g_exit(c)


def g_check(c):
    return [stroke(Path().M(28, 52).L(44, 68).L(74, 34), c, 12)]


def g_back(c):
    return [stroke(Path().M(74, 50).L(28, 50), c), stroke(arrow_head(28, 50, 180, 20), c)]


def g_undo(c):
    # A hook arrow turning back to the left.
    return [stroke(Path().M(32, 40).L(58, 40).C(70, 40, 78, 49, 78, 58).C(78, 67, 70, 76, 58, 76).L(40, 76), c),
            stroke(Path().M(44, 28).L(31, 40).L(44, 52), c)]


def g_reject(c):
    # A card bounced back: an arrow that hits a bar and returns.
    return [stroke(Path().M(72, 26).L(72, 74), c),
            stroke(Path().M(28, 40).L(56, 40).M(56, 60).L(28, 60), c, 9),
            stroke(Path().M(46, 30).L(58, 40).L(46, 50), c, 9),
            stroke(Path().M(38, 50).L(26, 60).L(38, 70), c, 9)]


def g_sort_up(c):
    out = [stroke(Path().M(26, 74).L(26, 26), c, 9), stroke(Path().M(14, 38).L(26, 26).L(38, 38), c, 9)]
    for i, h in enumerate((14, 26, 40)):
        x = 50 + i * 13
        out.append(stroke(Path().M(x, 76).L(x, 76 - h), c, 9))
    return out


def g_sort_down(c):
    out = [stroke(Path().M(26, 26).L(26, 74), c, 9), stroke(Path().M(14, 62).L(26, 74).L(38, 62), c, 9)]
    for i, h in enumerate((40, 26, 14)):
        x = 50 + i * 13
        out.append(stroke(Path().M(x, 24).L(x, 24 + h), c, 9))
    return out


def g_chat(c):
    bubble = Path().M(30, 26).L(70, 26).C(78, 26, 82, 30, 82, 38).L(82, 58).C(82, 66, 78, 70, 70, 70)
    bubble.L(46, 70).L(30, 82).L(32, 70).C(22, 70, 18, 66, 18, 58).L(18, 38).C(18, 30, 22, 26, 30, 26).Z()
    return [stroke(bubble, c, 8)] + [circle(x, 48, 5, fill=c) for x in (36, 50, 64)]


def g_play(c):
    return [path(Path().M(38, 26).L(74, 50).L(38, 74).Z(), fill=c, stroke=c, width=8)]


def g_menu(c):
    return [circle(x, 50, 7.5, fill=c) for x in (28, 50, 72)]


def g_star(c, filled=True):
    pts = []
    for i in range(10):
        r = 32 if i % 2 == 0 else 14
        a = math.radians(-90 + i * 36)
        pts.append((50 + r * math.cos(a), 52 + r * math.sin(a)))
    return [path(Path().poly(pts), fill=c if filled else "none", stroke=c, width=6)]


def g_rate(c):
    return g_star(c)


def g_leaderboard(c):
    return [path(Path().poly([(20, 78), (20, 52), (38, 52), (38, 78)]), fill=c),
            path(Path().poly([(41, 78), (41, 36), (59, 36), (59, 78)]), fill=c),
            path(Path().poly([(62, 78), (62, 60), (80, 60), (80, 78)]), fill=c),
            stroke(Path().M(16, 82).L(84, 82), c, 6)] + g_small_crown(c, 50, 22, 0.5)


def g_small_crown(c, x, y, s):
    p = Path().poly([(x - 22 * s, y + 10 * s), (x - 24 * s, y - 14 * s), (x - 10 * s, y - 2 * s), (x, y - 20 * s),
                     (x + 10 * s, y - 2 * s), (x + 24 * s, y - 14 * s), (x + 22 * s, y + 10 * s)])
    return [path(p, fill=c)]


def g_email(c):
    return [stroke(Path().rrect(20, 30, 60, 42, 6), c, 8), stroke(Path().M(22, 34).L(50, 54).L(78, 34), c, 8)]


def g_help(c):
    q = Path().M(36, 38).C(36, 28, 42, 22, 50, 22).C(59, 22, 65, 28, 65, 36).C(65, 46, 56, 48, 52, 54).L(51, 62)
    return [stroke(q, c, 10), circle(51, 77, 6, fill=c)]


def g_share(c):
    return [stroke(Path().M(34, 50).L(66, 30).M(34, 50).L(66, 70), c, 7),
            circle(32, 50, 10, fill=c), circle(68, 29, 10, fill=c), circle(68, 71, 10, fill=c)]


def g_settings(c):
    pts = []
    for i in range(16):
        r = 33 if (i // 2) % 2 == 0 else 25
        a = math.radians(i * 22.5 + 11.25 * (1 if i % 2 else -1) * 0.2)
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    gear = Path().poly(pts)
    gear.circle(50, 50, 11)
    return [path(gear, fill=c, fill_rule="evenodd")]


def g_about(c):
    return [circle(50, 27, 7, fill=c), stroke(Path().M(42, 44).L(52, 44).L(52, 76).M(42, 76).L(62, 76), c, 10)]


def g_store(c):
    bag = Path().M(26, 40).L(74, 40).L(70, 80).L(30, 80).Z()
    return [path(bag, fill=c, stroke=c, width=6), stroke(Path().M(38, 42).L(38, 34).C(38, 22, 62, 22, 62, 34).L(62, 42), c, 7)]


def g_lock(c):
    return [path(Path().rrect(26, 46, 48, 36, 6), fill=c), stroke(Path().M(36, 46).L(36, 36).C(36, 18, 64, 18, 64, 36).L(64, 46), c, 9)]


def g_key(c):
    bow = Path().circle(32, 50, 15)
    bow.circle(32, 50, 6)
    return [path(bow, fill=c, fill_rule="evenodd"), stroke(Path().M(44, 50).L(80, 50).M(72, 50).L(72, 62).M(62, 50).L(62, 60), c, 9)]


def g_random(c):
    out = [stroke(Path().rrect(24, 24, 52, 52, 10), c, 8)]
    for x, y in ((38, 38), (62, 62), (50, 50), (62, 38), (38, 62)):
        out.append(circle(x, y, 5.2, fill=c))
    return out


def g_backspace(c):
    shape = Path().M(36, 28).L(80, 28).L(80, 72).L(36, 72).L(16, 50).Z()
    return [stroke(shape, c, 8), stroke(Path().M(46, 40).L(66, 60).M(66, 40).L(46, 60), c, 8)]


def g_speaker(c, on=True):
    body = Path().M(20, 40).L(34, 40).L(52, 24).L(52, 76).L(34, 60).L(20, 60).Z()
    out = [path(body, fill=c, stroke=c, width=5)]
    if on:
        out += [stroke(Path().arc(54, 50, 14, -45, 45), c, 7), stroke(Path().arc(54, 50, 26, -45, 45), c, 7)]
    else:
        out += [stroke(Path().M(64, 38).L(84, 62).M(84, 38).L(64, 62), c, 8)]
    return out


def g_globe(c):
    return [stroke(Path().circle(50, 50, 30), c, 7), stroke(Path().ellipse(50, 50, 13, 30), c, 6),
            stroke(Path().M(20, 50).L(80, 50).M(25, 35).L(75, 35).M(25, 65).L(75, 65), c, 5)]


def g_cards(c):
    return [group([path(Path().rrect(-13, -20, 26, 40, 4), fill="none", stroke=c, width=6)], translate(40, 52, 1, -14)),
            group([path(Path().rrect(-13, -20, 26, 40, 4), fill=c, stroke=c, width=6)], translate(60, 50, 1, 10))]


def g_palette(c):
    p = Path().M(50, 20).C(72, 20, 84, 36, 84, 50).C(84, 62, 74, 66, 66, 62).C(58, 58, 54, 66, 58, 72)
    p.C(62, 80, 56, 82, 50, 82).C(30, 82, 16, 68, 16, 50).C(16, 32, 30, 20, 50, 20).Z()
    return [stroke(p, c, 7)] + [circle(x, y, 5.5, fill=c) for x, y in ((36, 40), (52, 32), (66, 40), (32, 58))]


def g_hourglass(c):
    return [stroke(Path().M(30, 22).L(70, 22).M(30, 78).L(70, 78), c, 8),
            stroke(Path().M(34, 22).C(34, 44, 50, 44, 50, 50).C(50, 56, 34, 56, 34, 78).M(66, 22).C(66, 44, 50, 44, 50, 50)
                   .C(50, 56, 66, 56, 66, 78), c, 6)]


def g_wave(c):
    # A waving open hand, for the good-game bubble.
    palm = Path().M(34, 78).C(26, 70, 24, 56, 28, 48).L(28, 34).C(28, 29, 35, 29, 35, 34).L(35, 46)
    palm.L(37, 24).C(37, 19, 44, 19, 44, 24).L(44, 44).L(47, 20).C(47, 15, 54, 15, 54, 20).L(54, 44)
    palm.L(58, 26).C(59, 21, 66, 22, 65, 27).L(62, 50).L(70, 42).C(74, 38, 80, 42, 76, 47).L(62, 70).C(56, 78, 44, 82, 34, 78).Z()
    return [path(palm, fill=c)] + [stroke(Path().M(18, 26).C(14, 32, 14, 40, 16, 44), c, 4),
                                   stroke(Path().M(80, 16).C(86, 20, 88, 28, 86, 32), c, 4)]


def g_digit(ch):
    def draw(c):
        return [glyphs.text(ch, 50, 22, 56, c, weight=0.2, anchor="middle")]
    return draw


GLYPHS = {
    "exit": g_exit, "close": g_close, "check": g_check, "back": g_back, "undo": g_undo, "reject": g_reject,
    "sort_up": g_sort_up, "sort_down": g_sort_down, "chat": g_chat, "play": g_play, "menu": g_menu,
    "rate": g_rate, "leaderboard": g_leaderboard, "email": g_email, "help": g_help, "share": g_share,
    "settings": g_settings, "about": g_about, "store": g_store, "lock": g_lock, "key": g_key,
    "random": g_random, "backspace": g_backspace, "sound_on": lambda c: g_speaker(c, True),
    "sound_off": lambda c: g_speaker(c, False), "globe": g_globe, "cards": g_cards, "palette": g_palette,
    "hourglass": g_hourglass, "wave": g_wave,
}


# --- the round button ------------------------------------------------------------------------

def round_button(glyph, rim="gold", size=200, glyph_colour=INK, face=CREAM):
    """A round button: soft drop shadow, coloured rim, cream face, one-colour glyph."""
    doc = Svg(size, size)
    s = size / 200
    cx, cy, r = 100 * s, 96 * s, 80 * s
    doc.add(*soft_shadow(lambda g: Path().circle(cx, cy + 8 * s, r + g), layers=8, spread=1.6 * s, opacity=0.06))
    light, dark = RIMS[rim]
    doc.add(path(Path().circle(cx, cy, r), fill=doc.linear(0, cy - r, 0, cy + r, [(0, light), (1, dark)])))
    doc.add(path(Path().circle(cx, cy, r - 12 * s),
                 fill=doc.radial(cx - 20 * s, cy - 26 * s, 90 * s, [(0, "#FFFFFF"), (0.5, face), (1, "#E8DDC2")])))
    doc.add(circle(cx, cy, r - 12 * s, stroke=dark, stroke_width=2 * s, opacity=0.6))
    draw = GLYPHS[glyph] if isinstance(glyph, str) else glyph
    gs = 1.05 * s
    doc.add(group(draw(glyph_colour), f"translate({cx - 50 * gs},{cy - 50 * gs}) scale({gs})"))
    return doc


def glyph_picture(glyph, colour, size=200, opacity=1.0):
    doc = Svg(size, size)
    s = size / 100
    doc.add(group(GLYPHS[glyph](colour) if isinstance(glyph, str) else glyph(colour), f"scale({s})", opacity))
    return doc
