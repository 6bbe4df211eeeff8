"""The chat's twelve emojis, 200 x 200 each: six faces on the gold coin face of the card room
(radial gold, dark gold rim, brown ink), three hands in the card figures' skin tone, and a
heart, a flame and a crown. Every picture stands on the same soft shadow and keeps the same
ink weight, so a row of them reads as one set on the chat panel's dark wood."""

import math

from suits import heart_path
from svg import Path, Svg, circle, ellipse, group, path, translate

INK = "#4A2A10"
FACE, FACE_LIGHT, FACE_DARK, FACE_LINE = "#FFCC3D", "#FFE27A", "#C98A00", "#8A5A00"
SKIN, SKIN_SHADE, SKIN_LINE = "#F2CFA4", "#DDAE7E", "#4A2A10"
MOUTH, TONGUE, TEAR, TEAR_LINE = "#7A2A1A", "#D9545A", "#5DA9E9", "#2F6FAF"
RED, RED_DARK, RED_LINE = "#D6263A", "#A01828", "#6E1419"
GOLD, GOLD_LIGHT, GOLD_LINE = "#D9A21B", "#F4C542", "#8A5A00"
LINE = 7  # the ink weight of eyes, brows and mouths

# The names the game knows them by (the picture is Chat/<name>).
NAMES = ["EMOJI_HAPPY", "EMOJI_LAUGHING", "EMOJI_SURPRISED", "EMOJI_ANGRY", "EMOJI_SAD",
         "EMOJI_THINKING", "EMOJI_THUMBSUP", "EMOJI_CLAPPING", "EMOJI_HEART", "EMOJI_FIRE",
         "EMOJI_CROWN", "EMOJI_WAVING"]


def ink(p, w=LINE, colour=INK):
    return path(p, stroke=colour, width=w)


# --- faces ------------------------------------------------------------------------------------

def face(doc, tint=None):
    doc.add(circle(100, 106, 84, fill="#000", opacity=0.2))
    doc.add(circle(100, 100, 84, fill=doc.radial(80, 70, 110, [(0, FACE_LIGHT), (0.7, FACE), (1, FACE_DARK)]),
                   stroke=FACE_LINE, stroke_width=5))
    if tint:
        # A flush over the lower face (anger): the top keeps its gold.
        doc.add(circle(100, 100, 81, fill=doc.linear(0, 30, 0, 180, [(0, tint, 0), (1, tint, 0.75)])))
    doc.add(ellipse(74, 52, 26, 12, fill="#FFFFFF", opacity=0.35, transform="rotate(-25 74 52)"))


def cheeks(doc):
    for x in (56, 144):
        doc.add(ellipse(x, 116, 14, 8, fill="#F08A5D", opacity=0.45))


def dot_eyes(doc, y=84):
    for x in (72, 128):
        doc.add(ellipse(x, y, 9, 13, fill=INK))
        doc.add(circle(x + 3, y - 5, 3, fill="#FFFFFF", opacity=0.8))


def happy():
    doc = Svg(200, 200)
    face(doc)
    dot_eyes(doc)
    cheeks(doc)
    doc.add(ink(Path().arc(100, 100, 46, 25, 155), 8))
    return doc


def laughing():
    doc = Svg(200, 200)
    face(doc)
    for x in (72, 128):  # eyes squeezed shut: upturned arcs
        doc.add(ink(Path().arc(x, 92, 14, 200, 340)))
    mouth = Path().M(50, 108).L(150, 108).C(150, 142, 128, 164, 100, 164).C(72, 164, 50, 142, 50, 108).Z()
    doc.add(path(mouth, fill=MOUTH, stroke=INK, width=5))
    doc.add(path(Path().M(58, 112).L(142, 112).L(138, 124).L(62, 124).Z(), fill="#FFFFFF"))
    doc.add(path(Path().M(76, 154).C(84, 140, 116, 140, 124, 154).C(116, 162, 84, 162, 76, 154).Z(), fill=TONGUE))
    for x, flip in ((40, 1), (160, -1)):  # tears of joy at the corners
        drop = Path().M(x, 86).C(x - 10 * flip, 100, x - 12 * flip, 112, x - 2 * flip, 114)
        drop.C(x + 8 * flip, 114, x + 8 * flip, 100, x, 86).Z()
        doc.add(path(drop, fill=TEAR, stroke=TEAR_LINE, width=3))
    return doc


def surprised():
    doc = Svg(200, 200)
    face(doc)
    for x in (72, 128):
        doc.add(circle(x, 84, 17, fill="#FFFFFF", stroke=INK, stroke_width=5))
        doc.add(circle(x, 86, 8, fill=INK))
    doc.add(ink(Path().M(54, 52).C(62, 42, 78, 40, 90, 46).M(110, 46).C(122, 40, 138, 42, 146, 52), 6))
    doc.add(ellipse(100, 138, 17, 22, fill=MOUTH, stroke=INK, stroke_width=5))
    return doc


def angry():
    doc = Svg(200, 200)
    face(doc, tint="#E0452E")
    dot_eyes(doc, 90)
    doc.add(ink(Path().M(50, 62).L(88, 78).M(150, 62).L(112, 78), 9))
    doc.add(ink(Path().arc(100, 168, 38, 232, 308), 8))
    # A throbbing vein mark at the temple.
    vein = Path().M(142, 30).L(150, 40).M(164, 30).L(156, 40).M(142, 52).L(150, 44).M(164, 52).L(156, 44)
    doc.add(ink(vein, 5, "#B3242B"))
    return doc


def sad():
    doc = Svg(200, 200)
    face(doc)
    dot_eyes(doc, 88)
    doc.add(ink(Path().M(52, 70).L(84, 60).M(148, 70).L(116, 60), 6))
    doc.add(ink(Path().arc(100, 164, 40, 228, 312), 8))
    tear = Path().M(128, 104).C(120, 122, 120, 134, 128, 136).C(136, 136, 138, 122, 128, 104).Z()
    doc.add(path(tear, fill=TEAR, stroke=TEAR_LINE, width=3))
    return doc


def thinking():
    doc = Svg(200, 200)
    face(doc)
    doc.add(ellipse(72, 86, 9, 13, fill=INK))
    doc.add(ellipse(128, 82, 9, 13, fill=INK))
    doc.add(ink(Path().M(58, 66).L(86, 62).M(114, 50).C(124, 44, 136, 46, 146, 58), 6))
    doc.add(ink(Path().M(82, 132).L(124, 124), 8))
    # A hand at the chin, finger along the jaw.
    hand = Path().M(58, 172).C(46, 152, 52, 134, 70, 138).L(104, 146).C(114, 148, 114, 160, 104, 162)
    hand.L(88, 162).C(96, 166, 96, 178, 86, 180).L(70, 182).C(64, 182, 60, 178, 58, 172).Z()
    doc.add(path(hand, fill=SKIN, stroke=SKIN_LINE, width=5))
    doc.add(ink(Path().M(74, 160).L(86, 162), 4, SKIN_LINE))
    return doc


# --- hands ------------------------------------------------------------------------------------

def shadow_under(doc, cx=100, cy=182, rx=60):
    doc.add(ellipse(cx, cy, rx, 10, fill="#000", opacity=0.2))


def thumbs_up():
    doc = Svg(200, 200)
    shadow_under(doc, 104, 176, 56)
    hand = (Path().M(64, 92).L(84, 92).L(102, 48).C(106, 38, 124, 40, 122, 56).L(118, 82).L(150, 82)
            .C(164, 82, 166, 98, 154, 102).C(166, 106, 162, 120, 152, 122).C(162, 126, 158, 140, 146, 142)
            .C(154, 146, 150, 160, 138, 160).L(96, 160).C(90, 160, 86, 156, 84, 154).L(64, 154).Z())
    doc.add(path(hand, fill=SKIN, stroke=SKIN_LINE, width=6))
    for y in (102, 122, 142):  # the curled fingers' creases
        doc.add(ink(Path().M(124, y).L(148, y), 4, SKIN_SHADE))
    doc.add(path(Path().rrect(44, 86, 30, 76, 6), fill="#2F5D8A", stroke=INK, width=5))
    doc.add(circle(59, 148, 4, fill="#FFFFFF", opacity=0.7))
    return doc


def palm(tilt):
    """An open hand seen from the palm, fingers up, centred on (0, 0); `tilt` in degrees."""
    p = Path().M(-26, 50).C(-36, 38, -38, 18, -34, 6).L(-34, -22).C(-34, -30, -24, -30, -24, -22).L(-24, -2)
    p.L(-20, -40).C(-20, -48, -10, -48, -10, -40).L(-8, -4).L(-2, -48).C(-2, -56, 8, -56, 8, -48).L(8, -4)
    p.L(14, -38).C(16, -46, 26, -44, 24, -36).L(20, 2).L(32, -12).C(38, -18, 46, -12, 42, -4)
    p.L(22, 34).C(14, 48, 0, 56, -26, 50).Z()
    return group([path(p, fill=SKIN, stroke=SKIN_LINE, width=5),
                  ink(Path().M(-18, 22).C(-8, 30, 6, 30, 14, 22), 3, SKIN_SHADE)], f"rotate({tilt})")


def clapping():
    doc = Svg(200, 200)
    shadow_under(doc)
    doc.add(group([palm(-18)], translate(84, 112, 1.3)))
    doc.add(group([palm(14)], translate(120, 108, 1.3)))
    # Motion strokes of the clap.
    for a in (-150, -120, -60, -30):
        r0, r1 = 80, 94
        x0, y0 = 100 + r0 * math.cos(math.radians(a)), 96 + r0 * math.sin(math.radians(a))
        x1, y1 = 100 + r1 * math.cos(math.radians(a)), 96 + r1 * math.sin(math.radians(a))
        doc.add(ink(Path().M(x0, y0).L(x1, y1), 6, GOLD_LINE))
    return doc


def waving():
    doc = Svg(200, 200)
    shadow_under(doc, 96, 180, 50)
    doc.add(group([palm(-14)], translate(96, 104, 1.35)))
    for r in (70, 86):  # the wave's arcs on either side
        doc.add(ink(Path().arc(96, 100, r, 200, 235), 6, GOLD_LINE))
        doc.add(ink(Path().arc(96, 100, r, -55, -20), 6, GOLD_LINE))
    return doc


# --- things -----------------------------------------------------------------------------------

def heart():
    doc = Svg(200, 200)
    shadow_under(doc, 100, 178, 50)
    fill = doc.radial(80, 70, 110, [(0, "#F0566A"), (0.6, RED), (1, RED_DARK)])
    doc.add(group([path(heart_path(), fill=fill, stroke=RED_LINE, width=3.5)], translate(100, 104, 1.6)))
    doc.add(path(Path().M(52, 70).C(54, 56, 66, 48, 80, 50), stroke="#FFFFFF", width=9, opacity=0.55))
    return doc


def fire():
    doc = Svg(200, 200)
    shadow_under(doc, 100, 182, 52)
    outer = Path().M(100, 178).C(58, 178, 40, 148, 46, 116).C(50, 92, 66, 80, 70, 56).C(84, 70, 86, 86, 84, 96)
    outer.C(92, 72, 104, 46, 100, 16).C(132, 36, 150, 70, 146, 102).C(152, 96, 156, 88, 156, 78)
    outer.C(168, 104, 164, 136, 150, 156).C(140, 170, 122, 178, 100, 178).Z()
    doc.add(path(outer, fill=doc.linear(0, 20, 0, 180, [(0, "#F4C542"), (0.45, "#F08A24"), (1, "#C2262E")]),
                 stroke="#7A1F2A", width=5))
    inner = Path().M(100, 172).C(76, 172, 66, 152, 72, 132).C(76, 120, 86, 112, 88, 98).C(98, 110, 100, 120, 98, 128)
    inner.C(110, 116, 118, 100, 116, 84).C(134, 104, 140, 132, 128, 152).C(122, 164, 112, 172, 100, 172).Z()
    doc.add(path(inner, fill=doc.linear(0, 84, 0, 172, [(0, "#FFF1B0"), (1, "#F4C542")])))
    return doc


def crown():
    doc = Svg(200, 200)
    shadow_under(doc, 100, 172, 70)
    body = Path().poly([(36, 150), (26, 64), (66, 104), (100, 46), (134, 104), (174, 64), (164, 150)])
    doc.add(path(body, fill=doc.linear(0, 46, 0, 150, [(0, GOLD_LIGHT), (0.6, GOLD), (1, "#B07D10")]),
                 stroke=GOLD_LINE, width=6))
    doc.add(path(Path().rrect(32, 140, 136, 26, 6), fill=GOLD, stroke=GOLD_LINE, width=6))
    for x, y in ((26, 64), (100, 46), (174, 64)):  # pearls on the points
        doc.add(circle(x, y - 6, 9, fill="#FBF6E9", stroke=GOLD_LINE, stroke_width=4))
    for x, colour in ((64, "#2F5D8A"), (100, RED), (136, "#3F7A3A")):  # gems on the band
        doc.add(path(Path().poly([(x, 144), (x + 9, 153), (x, 162), (x - 9, 153)]), fill=colour, stroke=INK, width=3))
    doc.add(path(Path().M(46, 132).L(154, 132), stroke="#FFFFFF", width=4, opacity=0.35))
    return doc


DRAW = {
    "EMOJI_HAPPY": happy, "EMOJI_LAUGHING": laughing, "EMOJI_SURPRISED": surprised,
    "EMOJI_ANGRY": angry, "EMOJI_SAD": sad, "EMOJI_THINKING": thinking,
    "EMOJI_THUMBSUP": thumbs_up, "EMOJI_CLAPPING": clapping, "EMOJI_HEART": heart,
    "EMOJI_FIRE": fire, "EMOJI_CROWN": crown, "EMOJI_WAVING": waving,
}


def write_all(out):
    written = []
    for name in NAMES:
        DRAW[name]().save(f"{out}/Chat/{name}.svg")
        written.append(f"Chat/{name}")
    return written
