"""A stroke font drawn as paths: the rasteriser has no text, so indices and the logo
are centre lines stroked with round ends. Glyphs live in a box 10 units tall; each has
an advance and is drawn from x = 0."""

from svg import Path, path, group, translate


def _g(build, advance):
    return build, advance


def _oval(p, x0, x1, y0=0.0, y1=10.0):
    rx, ry = (x1 - x0) / 2, (y1 - y0) / 2
    cx, cy = x0 + rx, y0 + ry
    # A rounded "stadium" reads better than an ellipse at small sizes.
    k = 0.62
    p.M(cx, y0)
    p.C(cx + k * rx, y0, x1, y0 + 0.55 * rx, x1, y0 + rx * 1.05)
    p.L(x1, y1 - rx * 1.05)
    p.C(x1, y1 - 0.55 * rx, cx + k * rx, y1, cx, y1)
    p.C(cx - k * rx, y1, x0, y1 - 0.55 * rx, x0, y1 - rx * 1.05)
    p.L(x0, y0 + rx * 1.05)
    p.C(x0, y0 + 0.55 * rx, cx - k * rx, y0, cx, y0)
    return p.Z()


def _zero(p, w=6.0):
    return _oval(p, 0, w)


def _one(p):
    return p.M(0.2, 2.4).L(2.6, 0).L(2.6, 10)


def _two(p):
    return (p.M(0.3, 2.6).C(0.5, 1.0, 1.6, 0, 3.1, 0).C(4.8, 0, 5.8, 1.2, 5.8, 2.8)
            .C(5.8, 4.4, 4.6, 5.4, 3.2, 6.6).L(0.2, 10).L(6, 10))


def _three(p):
    return (p.M(0.6, 0).L(5.6, 0).L(2.5, 4).C(4.6, 3.8, 6, 5.2, 6, 7)
            .C(6, 8.9, 4.6, 10, 3, 10).C(1.8, 10, 0.8, 9.5, 0.1, 8.6))


def _four(p):
    return p.M(4.4, 10).L(4.4, 0).L(0, 7).L(6.2, 7)


def _five(p):
    return (p.M(5.5, 0).L(1.2, 0).L(0.7, 4.4).C(1.4, 3.9, 2.3, 3.6, 3.1, 3.6)
            .C(4.9, 3.6, 6, 5, 6, 6.8).C(6, 8.7, 4.7, 10, 2.9, 10).C(1.9, 10, 0.9, 9.6, 0.1, 8.8))


def _six(p):
    return (p.M(5.2, 0.6).C(4.5, 0.2, 3.9, 0, 3.3, 0).C(1.2, 0, 0, 2.4, 0, 6.4)
            .C(0, 8.6, 1.3, 10, 3, 10).C(4.7, 10, 6, 8.7, 6, 6.8).C(6, 5.0, 4.7, 3.8, 3, 3.8)
            .C(1.6, 3.8, 0.5, 4.6, 0.1, 5.8))


def _seven(p):
    return p.M(0, 0).L(6, 0).L(2.3, 10)


def _eight(p):
    p.M(3, 0).C(4.5, 0, 5.5, 1, 5.5, 2.4).C(5.5, 3.8, 4.4, 4.6, 3, 4.7)
    p.C(1.6, 4.6, 0.5, 3.8, 0.5, 2.4).C(0.5, 1, 1.5, 0, 3, 0).Z()
    p.M(3, 4.7).C(4.8, 4.8, 6, 5.8, 6, 7.35).C(6, 9, 4.7, 10, 3, 10)
    p.C(1.3, 10, 0, 9, 0, 7.35).C(0, 5.8, 1.2, 4.8, 3, 4.7).Z()
    return p


def _nine(p):
    return p.extend(_six(Path()).transformed(lambda x, y: (6 - x, 10 - y)))


def _A(p):
    return p.M(0, 10).L(3.2, 0).L(6.4, 10).M(1.2, 6.6).L(5.2, 6.6)


def _J(p):
    return p.M(1.8, 0).L(5.4, 0).M(4.4, 0).L(4.4, 7).C(4.4, 8.9, 3.4, 10, 2.1, 10).C(1, 10, 0.2, 9.2, 0, 8)


def _Q(p):
    _oval(p, 0, 6.4)
    return p.M(3.8, 7.2).L(6.6, 10.4)


def _K(p):
    return p.M(0.3, 0).L(0.3, 10).M(5.8, 0).L(0.4, 6.2).M(2.3, 4.1).L(6, 10)


def _T(p):
    return p.M(0, 0).L(6.2, 0).M(3.1, 0).L(3.1, 10)


def _R(p):
    return (p.M(0.4, 10).L(0.4, 0).L(3.2, 0).C(4.8, 0, 5.8, 1.1, 5.8, 2.6)
            .C(5.8, 4.2, 4.8, 5.2, 3.2, 5.2).L(0.4, 5.2).M(3.0, 5.2).L(5.9, 10))


def _B(p):
    p.M(0.4, 5).L(3.1, 5).C(4.5, 5, 5.4, 4.1, 5.4, 2.5).C(5.4, 1, 4.5, 0, 3.1, 0).L(0.4, 0).L(0.4, 10)
    return p.L(3.4, 10).C(5, 10, 6, 9, 6, 7.5).C(6, 6, 5, 5, 3.4, 5)


def _E(p):
    return p.M(5.6, 0).L(0.4, 0).L(0.4, 10).L(5.6, 10).M(0.4, 5).L(4.6, 5)


def _L(p):
    return p.M(0.4, 0).L(0.4, 10).L(5.6, 10)


def _O(p):
    return _oval(p, 0, 6.6)


def _N(p):
    return p.M(0.4, 10).L(0.4, 0).L(5.8, 10).L(5.8, 0)


def _U(p):
    return p.M(0.4, 0).L(0.4, 7).C(0.4, 8.9, 1.6, 10, 3.1, 10).C(4.6, 10, 5.8, 8.9, 5.8, 7).L(5.8, 0)


GLYPHS = {
    "0": (_zero, 7.4), "1": (_one, 4.6), "2": (_two, 7.2), "3": (_three, 7.2), "4": (_four, 7.4),
    "5": (_five, 7.2), "6": (_six, 7.2), "7": (_seven, 7.0), "8": (_eight, 7.2), "9": (_nine, 7.2),
    "A": (_A, 7.8), "J": (_J, 6.6), "Q": (_Q, 7.8), "K": (_K, 7.4), "T": (_T, 7.4),
    "R": (_R, 7.4), "B": (_B, 7.4), "E": (_E, 6.8), "L": (_L, 6.6), "O": (_O, 8.0),
    "N": (_N, 7.6), "U": (_U, 7.6),
}


def glyph_path(ch):
    build, adv = GLYPHS[ch]
    return build(Path()), adv


def text_path(text, tracking=0.6):
    """The outline centre lines of `text`, 10 units tall from y = 0, and its width."""
    out = Path()
    x = 0.0
    for ch in text:
        if ch == " ":
            x += 4.0
            continue
        p, adv = glyph_path(ch)
        out.extend(p.transformed(lambda px, py, x=x: (px + x, py)))
        x += adv + tracking
    return out, max(0.0, x - tracking - 1.4)


def text(s, x, y, height, colour, weight=0.17, anchor="start", tracking=0.6, condense=1.0):
    """Stroked text whose cap height is `height`, top at y. `weight` is the stroke
    width as a share of the height; `condense` narrows the letters."""
    p, w = text_path(s, tracking)
    sx = height / 10 * condense
    sy = height / 10
    if anchor == "middle":
        x -= w * sx / 2
    elif anchor == "end":
        x -= w * sx
    p = p.transformed(lambda px, py: (x + px * sx, y + py * sy))
    return path(p, stroke=colour, width=height * weight)


def text_width(s, height, tracking=0.6, condense=1.0):
    return text_path(s, tracking)[1] * height / 10 * condense
