"""The application's icon: two cards fanned on a round baize tile, the front one showing a
gold coin. Drawn on a 512 box and kept bold (few shapes, thick ink) so it still reads at the
16 pixels of a menu entry. The PNG sizes of the desktop theme are rendered from it at build
time (tools/icon_png), so the SVG is the only drawing."""

import os

import suits
from svg import Path, Svg, path, group, translate

INK = "#2B2420"
STOCK = "#FBF6E9"
BAIZE = "#1F6B3A"
BAIZE_DARK = "#124426"
GOLD = "#D9A21B"
GOLD_LINE = "#8A5A00"
BACK = "#7A1F2A"  # the red baize's back colour, complementary to the green tile


def card(x, y, rot, face):
    """A 2.6 x 4 card of 200 x 308 units centred at (x, y), turned `rot` degrees."""
    w, h = 200, 308
    outline = Path().rrect(-w / 2, -h / 2, w, h, 16)
    parts = [path(outline, fill=STOCK, stroke=INK, width=12)]
    if face is None:
        inner = Path().rrect(-w / 2 + 26, -h / 2 + 26, w - 52, h - 52, 8)
        parts.append(path(inner, fill=BACK, stroke=GOLD_LINE, width=6))
        diamond = Path().poly([(0, -70), (44, 0), (0, 70), (-44, 0)])
        parts.append(path(diamond, fill=GOLD, stroke=GOLD_LINE, width=6))
    else:
        parts.extend(face)
    return group(parts, translate(x, y, 1.0, rot))


def draw():
    doc = Svg(512, 512)
    tile = Path().circle(256, 256, 236)
    felt = doc.radial(220, 200, 300, [(0, "#2A8048"), (0.7, BAIZE), (1, BAIZE_DARK)])
    doc.add(path(tile, fill=felt, stroke=GOLD, width=14))
    doc.add(path(Path().circle(256, 256, 214), stroke=GOLD_LINE, width=4, opacity=0.6))
    # A soft shadow under the fan, then the back card and the face card over it.
    shadow = Path().rrect(-100, -154, 200, 308, 16)
    doc.add(group([path(shadow, fill="#000", opacity=0.25)], translate(300, 276, 1.0, 14)))
    doc.add(card(200, 262, -14, None))
    coin = suits.pip(doc, "Oros", 0, 0, 130)
    doc.add(card(300, 262, 14, [coin]))
    return doc


def write_all(out_dir):
    name = "Icons/tarabel515.svg"
    draw().save(os.path.join(out_dir, name))
    return [name]
