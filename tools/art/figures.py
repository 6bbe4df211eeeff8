"""Court figures. Spanish decks show whole standing figures (page, knight on a horse,
crowned king) holding the suit's emblem; the English deck shows double-headed court
cards. All figures of a deck are built from the same parts, sizes and line weight, so
they look drawn by one hand. The engraved deck reuses the drawings with deeper inks and
hatching on the cloth."""

from svg import Path, path, circle, ellipse, group, translate, hatch, clip_half
from suits import MODERN, LEGACY, pip, INK, LEGACY_INK

SKIN = "#F2CFA4"
SKIN_LEGACY = "#E4BE91"
HAIR = "#5A3A22"
ERMINE = "#FFFDF6"
HORSE = "#EFE8DA"
HORSE_LEGACY = "#DDD0B6"

# Garment colours per suit: the suit's own colour and an accent that sets it off.
GARMENT = {
    "Oros": ("#D9A21B", "#B3242B"), "Copas": ("#B3242B", "#2F5D8A"),
    "Espadas": ("#2F5D8A", "#B3242B"), "Bastos": ("#3F7A3A", "#B3242B"),
}
GARMENT_LEGACY = {
    "Oros": ("#A97C16", "#7A1A20"), "Copas": ("#7E1A20", "#22426A"),
    "Espadas": ("#22426A", "#7A1A20"), "Bastos": ("#2C5A29", "#7A1A20"),
}
GOLD = "#D9A21B"
GOLD_LEGACY = "#B08418"


class Inks:
    def __init__(self, suit, legacy):
        self.legacy = legacy
        self.line = LEGACY_INK if legacy else INK
        self.skin = SKIN_LEGACY if legacy else SKIN
        self.main, self.accent = (GARMENT_LEGACY if legacy else GARMENT)[suit]
        self.gold = GOLD_LEGACY if legacy else GOLD
        self.horse = HORSE_LEGACY if legacy else HORSE
        self.w = 3.0 if not legacy else 2.4

    def shape(self, p, fill, shade=True, angle=40, spacing=4.2):
        out = [path(p, fill=fill, stroke=self.line, width=self.w)]
        if self.legacy and shade:
            lines = hatch(p, angle, spacing)
            # Cross-hatching deepens the shaded (right) third of each piece of cloth.
            x0, _, x1, _ = p.bounds()
            lines.extend(clip_half(hatch(p, angle - 80, spacing * 1.15), 1, 0, x0 + 0.62 * (x1 - x0)))
            out.append(path(lines, stroke=self.line, width=0.9, opacity=0.55))
        return out


# --- shared parts ---------------------------------------------------------------------

def head(ink, x, y, beard=False, crown=False, hat=None, long_hair=False):
    out = []
    if long_hair:
        out += ink.shape(Path().M(x - 20, y - 6).C(x - 26, y + 20, x - 22, y + 34, x - 12, y + 38)
                         .L(x + 12, y + 38).C(x + 22, y + 34, x + 26, y + 20, x + 20, y - 6).Z(), HAIR, shade=False)
    else:
        out += ink.shape(Path().M(x - 18, y - 2).C(x - 21, y + 10, x - 19, y + 20, x - 13, y + 22)
                         .L(x + 13, y + 22).C(x + 19, y + 20, x + 21, y + 10, x + 18, y - 2).Z(), HAIR, shade=False)
    out += ink.shape(Path().rrect(x - 6, y + 12, 12, 16, 3), ink.skin, shade=False)
    out += ink.shape(Path().ellipse(x, y, 16, 19), ink.skin, shade=False)
    if beard:
        out += ink.shape(Path().M(x - 15, y + 2).C(x - 14, y + 22, x - 6, y + 32, x, y + 34)
                         .C(x + 6, y + 32, x + 14, y + 22, x + 15, y + 2).C(x + 8, y + 10, x - 8, y + 10, x - 15, y + 2).Z(),
                         "#8A5A3A" if not ink.legacy else "#6E4A30", shade=False)
        out.append(path(Path().M(x - 7, y + 9).C(x - 3, y + 6, x + 3, y + 6, x + 7, y + 9), stroke=ink.line, width=2))
    # Face: eyes, nose, mouth; kept simple so it reads at phone size.
    out.append(circle(x - 6, y - 3, 1.9, fill=ink.line))
    out.append(circle(x + 6, y - 3, 1.9, fill=ink.line))
    out.append(path(Path().M(x, y - 1).L(x - 1.5, y + 5).L(x + 1, y + 5.5), stroke=ink.line, width=1.6))
    if not beard:
        out.append(path(Path().M(x - 4, y + 10).C(x - 1, y + 12, x + 1, y + 12, x + 4, y + 10), stroke="#A0453A", width=2))
    # Hair fringe.
    out += ink.shape(Path().M(x - 16, y - 6).C(x - 14, y - 20, x + 14, y - 20, x + 16, y - 6)
                     .C(x + 8, y - 12, x - 8, y - 12, x - 16, y - 6).Z(), HAIR, shade=False)
    if crown:
        pts = [(x - 17, y - 12), (x - 19, y - 36), (x - 10, y - 24), (x, y - 42), (x + 10, y - 24),
               (x + 19, y - 36), (x + 17, y - 12)]
        out += ink.shape(Path().poly(pts), ink.gold, angle=90, spacing=3.5)
        out.append(path(Path().M(x - 17, y - 15).L(x + 17, y - 15), stroke=ink.line, width=2))
        for cx, cy, c in ((x, y - 20, ink.accent), (x - 10, y - 19, "#2F8A5A"), (x + 10, y - 19, "#2F8A5A")):
            out.append(circle(cx, cy, 2.6, fill=c, stroke=ink.line, stroke_width=1))
        for cx, cy in ((x - 19, y - 37), (x, y - 43), (x + 19, y - 37)):
            out.append(circle(cx, cy, 2.6, fill=ink.gold, stroke=ink.line, stroke_width=1.2))
    if hat:
        # A soft beret with a feather, the page's and the knight's hat.
        out += ink.shape(Path().M(x - 21, y - 8).C(x - 24, y - 26, x + 8, y - 34, x + 24, y - 16)
                         .C(x + 20, y - 10, x - 10, y - 4, x - 21, y - 8).Z(), hat)
        out += ink.shape(Path().M(x + 12, y - 22).C(x + 26, y - 40, x + 40, y - 42, x + 44, y - 38)
                         .C(x + 34, y - 34, x + 24, y - 26, x + 14, y - 18).Z(), "#FFFDF6", shade=False)
    return out


def hand(ink, x, y, r=6.5):
    return ink.shape(Path().circle(x, y, r), ink.skin, shade=False)


def emblem(doc, suit, x, y, size, legacy, rot=0.0):
    return pip(doc, suit, x, y, size, rot=rot, legacy=legacy)


def held_emblem(doc, suit, ink, x, y, legacy):
    """The emblem in the figure's raised hand, placed so the hand grips it sensibly."""
    if suit == "Oros":
        return [emblem(doc, suit, x + 4, y - 24, 52, legacy)] + hand(ink, x, y)
    if suit == "Copas":
        return [emblem(doc, suit, x + 2, y - 26, 52, legacy)] + hand(ink, x, y)
    if suit == "Espadas":
        return [emblem(doc, suit, x, y - 44, 130, legacy)] + hand(ink, x, y)
    return [emblem(doc, suit, x + 2, y - 38, 118, legacy, rot=8)] + hand(ink, x, y)


# --- Spanish figures (local box: x -65..65, y -150..150) ---------------------------------

def page(doc, suit, ink):
    out = []
    # Legs in hose, shoes.
    for sx in (-1, 1):
        out += ink.shape(Path().M(sx * 5, 40).L(sx * 21, 40).L(sx * 18, 132).L(sx * 8, 132).Z(), ink.accent)
        out += ink.shape(Path().ellipse(sx * 14, 136, 12, 6), ink.line, shade=False)
    # Tunic, belt, hem.
    tunic = Path().M(-28, -56).L(28, -56).C(36, -20, 40, 20, 46, 58).L(-46, 58).C(-40, 20, -36, -20, -28, -56).Z()
    out += ink.shape(tunic, ink.main)
    out += ink.shape(Path().M(-45, 50).L(45, 50).L(46, 58).L(-46, 58).Z(), ink.gold, shade=False)
    out += ink.shape(Path().rrect(-36, 0, 72, 9, 2), ink.gold, shade=False)
    out.append(circle(0, 4.5, 5, fill=ink.accent, stroke=ink.line, stroke_width=1.6))
    for y in (-40, -26, -12):
        out.append(circle(0, y, 2.6, fill=ink.gold, stroke=ink.line, stroke_width=1))
    # Left arm hangs to the belt; the right one holds the emblem up.
    out += ink.shape(Path().M(-30, -54).C(-46, -40, -50, -10, -42, 6).L(-32, 4).C(-36, -16, -32, -34, -22, -46).Z(), ink.accent)
    out += hand(ink, -38, 8)
    out += ink.shape(Path().M(24, -54).C(40, -52, 48, -40, 50, -26).L(40, -20).C(36, -30, 30, -36, 22, -40).Z(), ink.accent)
    out += ink.shape(Path().ellipse(-28, -52, 13, 10), ink.main, shade=False)
    out += ink.shape(Path().ellipse(28, -52, 13, 10), ink.main, shade=False)
    out += ink.shape(Path().M(-14, -58).L(14, -58).L(0, -46).Z(), "#FFFDF6", shade=False)
    out += head(ink, 0, -84, hat=ink.accent)
    out += held_emblem(doc, suit, ink, 46, -26, ink.legacy)
    return out


def king(doc, suit, ink):
    out = []
    # A long robe to the ground, a cape with an ermine edge.
    robe = Path().M(-26, -56).L(26, -56).C(38, -10, 48, 60, 56, 134).L(-56, 134).C(-48, 60, -38, -10, -26, -56).Z()
    out += ink.shape(robe, ink.main)
    out += ink.shape(Path().M(-55, 124).L(55, 124).L(56, 134).L(-56, 134).Z(), ink.gold, shade=False)
    out += ink.shape(Path().rrect(-9, -46, 18, 172, 3), ink.gold, shade=False)
    for y in (-30, 0, 30, 60, 90):
        out.append(circle(0, y, 3, fill=ink.accent, stroke=ink.line, stroke_width=1))
    cape_l = Path().M(-28, -58).C(-46, -40, -58, 40, -64, 110).L(-44, 116).C(-40, 50, -34, -10, -22, -44).Z()
    cape_r = cape_l.transformed(lambda x, y: (-x, y))
    out += ink.shape(cape_l, ink.accent)
    out += ink.shape(cape_r, ink.accent)
    collar = Path().M(-32, -60).C(-20, -44, 20, -44, 32, -60).C(24, -68, -24, -68, -32, -60).Z()
    out += ink.shape(collar, ERMINE, shade=False)
    for x in (-20, -8, 8, 20):
        out.append(path(Path().M(x, -60).L(x, -54), stroke=ink.line, width=2.4))
    out += ink.shape(Path().ellipse(-16, 140, 12, 5), ink.line, shade=False)
    out += ink.shape(Path().ellipse(16, 140, 12, 5), ink.line, shade=False)
    # Left hand rests on the belt; the right one raises the emblem.
    out += ink.shape(Path().M(-26, -50).C(-42, -30, -40, 0, -30, 12).L(-20, 8).C(-26, -8, -26, -28, -18, -42).Z(), ink.main)
    out += hand(ink, -24, 12)
    out += ink.shape(Path().M(22, -52).C(38, -50, 48, -38, 50, -24).L(40, -18).C(36, -28, 30, -34, 20, -38).Z(), ink.main)
    out += head(ink, 0, -84, beard=True, crown=True)
    out += held_emblem(doc, suit, ink, 46, -24, ink.legacy)
    return out


def knight(doc, suit, ink):
    out = []
    horse = ink.horse
    # Far legs first, then the tail, body, near legs, neck and head.
    for x0, lift in ((-44, 0), (40, 0)):
        out += ink.shape(Path().M(x0 - 6, 50).L(x0 + 6, 50).L(x0 + 4 + lift, 122).L(x0 - 4 + lift, 122).Z(), "#CFC6B4", shade=False)
        out += ink.shape(Path().rrect(x0 - 6 + lift, 120, 12, 8, 2), ink.line, shade=False)
    out += ink.shape(Path().M(-62, 22).C(-80, 30, -84, 70, -74, 96).C(-70, 76, -66, 52, -58, 38).Z(), HAIR, shade=False)
    body = Path().ellipse(-2, 36, 64, 30)
    out += ink.shape(body, horse, shade=False)
    for x0, front in ((-32, False), (52, True)):
        leg = Path().M(x0 - 8, 48).L(x0 + 8, 48)
        if front:
            leg.L(x0 + 16, 84).L(x0 + 22, 100).L(x0 + 12, 104).L(x0 + 4, 88).Z()
            out += ink.shape(leg, horse, shade=False)
            out += ink.shape(Path().rrect(x0 + 10, 100, 14, 8, 2), ink.line, shade=False)
        else:
            leg.L(x0 + 6, 124).L(x0 - 6, 124).Z()
            out += ink.shape(leg, horse, shade=False)
            out += ink.shape(Path().rrect(x0 - 7, 122, 14, 8, 2), ink.line, shade=False)
    neck = Path().M(34, 22).C(44, 0, 52, -22, 58, -34).L(82, -20).C(74, -6, 66, 14, 60, 34).Z()
    out += ink.shape(neck, horse, shade=False)
    hd = Path().M(58, -40).C(66, -50, 78, -46, 86, -34).L(100, -10).C(102, -2, 96, 4, 88, 0).L(68, -14).Z()
    out += ink.shape(hd, horse, shade=False)
    out += ink.shape(Path().poly([(62, -44), (66, -58), (72, -44)]), horse, shade=False)
    out.append(circle(78, -28, 2.4, fill=ink.line))
    out += ink.shape(Path().M(56, -36).C(44, -20, 38, 0, 34, 16).L(42, 18).C(46, 0, 52, -18, 62, -32).Z(), HAIR, shade=False)
    # Bridle and reins.
    out.append(path(Path().M(70, -40).L(92, -6).M(90, -4).C(70, 0, 40, -2, 18, -6), stroke=ink.line, width=2.2))
    # Caparison over the horse's back in the suit's colours.
    cloth = Path().M(-40, 10).C(-20, 4, 20, 4, 34, 10).L(38, 56).C(10, 64, -20, 64, -44, 56).Z()
    out += ink.shape(cloth, ink.main)
    out += ink.shape(Path().M(-44, 50).C(-20, 58, 10, 58, 38, 50).L(38, 56).C(10, 64, -20, 64, -44, 56).Z(), ink.gold, shade=False)
    # The rider: leg down the horse's side, torso, head with a hat, the emblem raised.
    out += ink.shape(Path().M(-6, 0).L(10, 0).L(14, 48).L(4, 76).L(-6, 72).L(0, 46).Z(), ink.accent)
    out += ink.shape(Path().ellipse(2, 80, 12, 6), ink.line, shade=False)
    torso = Path().M(-22, -60).L(18, -60).C(22, -40, 22, -16, 20, 6).L(-22, 6).C(-26, -16, -26, -40, -22, -60).Z()
    out += ink.shape(torso, ink.main)
    out += ink.shape(Path().rrect(-24, -8, 46, 8, 2), ink.gold, shade=False)
    out += ink.shape(Path().M(-20, -58).C(-36, -44, -34, -20, -18, -10).L(-10, -16).C(-20, -26, -20, -40, -12, -50).Z(), ink.accent)
    out += ink.shape(Path().M(16, -58).C(30, -56, 40, -46, 42, -32).L(32, -26).C(30, -36, 24, -42, 14, -46).Z(), ink.accent)
    out += hand(ink, -10, -14)
    out += head(ink, -2, -84, hat=ink.accent)
    out += held_emblem(doc, suit, ink, 40, -30, ink.legacy)
    return out


# --- English court cards ------------------------------------------------------------------

ENGLISH_DRESS = {
    "Hearts": ("#C2262E", "#2F5D8A"), "Diamonds": ("#C2262E", "#3F7A3A"),
    "Clubs": ("#2F5D8A", "#C2262E"), "Spades": ("#2B3A55", "#C2262E"),
}


def english_half(doc, suit, rank, ink):
    """The upper half of a double-headed court card, in a box x -66..66, y -176..0."""
    main, accent = ENGLISH_DRESS[suit]
    ink.main, ink.accent = main, accent
    out = []
    # Shoulders and robe down to the middle line.
    robe = Path().M(-60, 0).C(-60, -40, -52, -62, -26, -70).L(26, -70).C(52, -62, 60, -40, 60, 0).Z()
    out += ink.shape(robe, main)
    # A patterned stole in gold with the accent colour: the classic court look.
    stole = Path().M(-26, -70).L(-10, -70).L(-4, 0).L(-22, 0).Z()
    out += ink.shape(stole, ink.gold, shade=False)
    out += ink.shape(stole.transformed(lambda x, y: (-x, y)), ink.gold, shade=False)
    for y in (-58, -42, -26, -10):
        out.append(circle(-13 + y * 0.02, y, 3.2, fill=accent, stroke=ink.line, stroke_width=1))
        out.append(circle(13 - y * 0.02, y, 3.2, fill=accent, stroke=ink.line, stroke_width=1))
    out += ink.shape(Path().M(-34, -66).C(-20, -54, 20, -54, 34, -66).C(24, -76, -24, -76, -34, -66).Z(), "#FFFDF6", shade=False)
    out.append(pip(doc, suit, 0, -28, 26))
    if rank == 8:
        out += head(ink, 0, -108, hat=accent)
        # The jack's tall feather on his shoulder.
        out += ink.shape(Path().M(40, -10).C(44, -60, 50, -100, 58, -130).C(62, -96, 56, -50, 48, -8).Z(), "#FFFDF6", shade=False)
        out += hand(ink, 44, -20)
    elif rank == 9:
        out += head(ink, 0, -108, long_hair=True)
        tiara = Path().poly([(-15, -122), (-12, -138), (-5, -128), (0, -142), (5, -128), (12, -138), (15, -122)])
        out += ink.shape(tiara, ink.gold, shade=False)
        # A rose held before her.
        out.append(path(Path().M(40, -8).C(42, -30, 40, -46, 38, -60), stroke="#3F7A3A", width=3.2))
        out += ink.shape(Path().circle(38, -66, 8), main if suit in ("Clubs", "Spades") else "#E65A60", shade=False)
        out.append(circle(38, -66, 3, fill=ink.gold))
        out += hand(ink, 40, -20)
    else:
        out += head(ink, 0, -108, beard=True, crown=True)
        # The king's sword behind him.
        out.append(group([path(Path().poly([(-4, -160), (4, -160), (4, -36), (-4, -36)]), fill="#C9D6E2", stroke=ink.line, width=2.2),
                          path(Path().rrect(-16, -40, 32, 7, 3), fill=ink.gold, stroke=ink.line, width=2)],
                         translate(46, 0)))
        out += hand(ink, 46, -26)
    # The suit in the frame's corner, by the head.
    out.append(pip(doc, suit, -44, -142, 22))
    return out


def english_court(doc, suit, rank, centre):
    cx, cy = centre
    ink = Inks("Oros", False)
    ink.w = 2.6
    half = english_half(doc, suit, rank, ink)
    frame = Path().rrect(cx - 70, cy - 178, 140, 356, 6)
    out = [path(frame, fill="#FFF9EC", stroke=INK, width=2.6)]
    # Each half a little larger than drawn and lifted off the middle, so the two
    # figures read as two, with a clear band between them.
    placed = f"translate({cx},{cy}) scale(1.1) translate(0,-7)"
    out.append(group(half, placed))
    out.append(group(half, f"translate({cx},{cy}) rotate(180) scale(1.1) translate(0,-7)"))
    out.append(path(Path().rrect(cx - 70, cy - 7, 140, 14, 0), fill="#FFF9EC"))
    out.append(path(Path().M(cx - 70, cy - 7).L(cx + 70, cy - 7).M(cx - 70, cy + 7).L(cx + 70, cy + 7), stroke=INK, width=2))
    out.append(pip(doc, suit, cx, cy, 11))
    out.append(path(frame, stroke=INK, width=2.6))
    return out


def court(doc, suit, rank, style, centre):
    if style == "EnglishDeck":
        return english_court(doc, suit, rank, centre)
    legacy = style == "LegacyDeck"
    ink = Inks(suit, legacy)
    drawing = {8: page, 9: knight, 10: king}[rank](doc, suit, ink)
    cx, cy = centre
    return [group(drawing, translate(cx - 4, cy + 6, 1.08))]
