"""Small SVG writer for the game's art.

Only what SDL2_image's rasteriser draws well is produced: paths, rects, circles,
ellipses, lines, solid fills and strokes, linear and radial gradients, opacity and
transforms on groups. Shapes are kept as Path objects (not just strings) so that the
engraved deck can cross-hatch them: a path can be flattened to polygons and cut by lines.
"""

import math
import os


def num(v):
    """Short, stable number text (files diff cleanly between runs)."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{num(v) if isinstance(v, (int, float)) else v}"')
    return " ".join(out)


class Path:
    """A path of straight and cubic segments, in absolute coordinates."""

    K = 0.5522847498  # cubic handle length for a quarter circle

    def __init__(self):
        self.subpaths = []  # each: list of ("M",p) ("L",p) ("C",p1,p2,p) ("Z",)

    # --- building -------------------------------------------------------------
    def M(self, x, y):
        self.subpaths.append([("M", (x, y))])
        return self

    def L(self, x, y):
        self.subpaths[-1].append(("L", (x, y)))
        return self

    def C(self, x1, y1, x2, y2, x, y):
        self.subpaths[-1].append(("C", (x1, y1), (x2, y2), (x, y)))
        return self

    def Q(self, qx, qy, x, y):
        px, py = self._last()
        return self.C(px + 2 / 3 * (qx - px), py + 2 / 3 * (qy - py),
                      x + 2 / 3 * (qx - x), y + 2 / 3 * (qy - y), x, y)

    def Z(self):
        self.subpaths[-1].append(("Z",))
        return self

    def poly(self, pts, close=True):
        self.M(*pts[0])
        for p in pts[1:]:
            self.L(*p)
        if close:
            self.Z()
        return self

    def ellipse(self, cx, cy, rx, ry):
        k = self.K
        self.M(cx + rx, cy)
        self.C(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry)
        self.C(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy)
        self.C(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry)
        self.C(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy)
        return self.Z()

    def circle(self, cx, cy, r):
        return self.ellipse(cx, cy, r, r)

    def rrect(self, x, y, w, h, r):
        r = min(r, w / 2, h / 2)
        k = self.K * r
        self.M(x + r, y).L(x + w - r, y)
        self.C(x + w - r + k, y, x + w, y + r - k, x + w, y + r)
        self.L(x + w, y + h - r)
        self.C(x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h)
        self.L(x + r, y + h)
        self.C(x + r - k, y + h, x, y + h - r + k, x, y + h - r)
        self.L(x, y + r)
        self.C(x, y + r - k, x + r - k, y, x + r, y)
        return self.Z()

    def arc(self, cx, cy, r, a0, a1, start=True):
        """Circular arc from angle a0 to a1 (degrees, y down), drawn with cubics."""
        steps = max(1, int(math.ceil(abs(a1 - a0) / 90)))
        da = math.radians(a1 - a0) / steps
        a = math.radians(a0)
        p0 = (cx + r * math.cos(a), cy + r * math.sin(a))
        if start:
            self.M(*p0)
        else:
            self.L(*p0)
        h = 4 / 3 * math.tan(da / 4) * r
        for _ in range(steps):
            b = a + da
            self.C(cx + r * math.cos(a) - h * math.sin(a), cy + r * math.sin(a) + h * math.cos(a),
                   cx + r * math.cos(b) + h * math.sin(b), cy + r * math.sin(b) - h * math.cos(b),
                   cx + r * math.cos(b), cy + r * math.sin(b))
            a = b
        return self

    def extend(self, other):
        self.subpaths.extend(other.subpaths)
        return self

    # --- reading --------------------------------------------------------------
    def _last(self):
        return self.subpaths[-1][-1][-1]

    def transformed(self, fn):
        out = Path()
        for sp in self.subpaths:
            out.subpaths.append([(seg[0],) + tuple(fn(*p) for p in seg[1:]) for seg in sp])
        return out

    def d(self):
        parts = []
        for sp in self.subpaths:
            for seg in sp:
                if seg[0] == "Z":
                    parts.append("Z")
                else:
                    parts.append(seg[0] + " ".join(f"{num(x)},{num(y)}" for x, y in seg[1:]))
        return "".join(parts)

    def polygons(self, steps=10):
        """The outline as closed point lists (curves sampled), for hatching."""
        polys = []
        for sp in self.subpaths:
            pts = []
            cur = (0, 0)
            for seg in sp:
                if seg[0] in ("M", "L"):
                    cur = seg[1]
                    pts.append(cur)
                elif seg[0] == "C":
                    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = cur, seg[1], seg[2], seg[3]
                    for i in range(1, steps + 1):
                        t = i / steps
                        u = 1 - t
                        pts.append((u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
                                    u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3))
                    cur = seg[3]
            if len(pts) > 2:
                polys.append(pts)
        return polys

    def bounds(self):
        xs, ys = [], []
        for poly in self.polygons(4):
            for x, y in poly:
                xs.append(x)
                ys.append(y)
        return min(xs), min(ys), max(xs), max(ys)


def hatch(path, angle=45, spacing=4.0, inset=0.0, through=None):
    """Lines at `angle` degrees every `spacing` units, cut to the inside of `path`
    (even-odd), returned as a Path of open segments. Replaces clip paths, which the
    game's rasteriser does not support."""
    polys = path.polygons()
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)      # along the lines
    nx, ny = -uy, ux                        # across them
    proj = [nx * x + ny * y for poly in polys for x, y in poly]
    lo, hi = min(proj), max(proj)
    out = Path()
    c = lo + spacing / 2
    if through is not None:
        # Lines through a given point: a pattern symmetric about it stays symmetric.
        c0 = nx * through[0] + ny * through[1]
        c = c0 - math.floor((c0 - lo) / spacing) * spacing
    while c < hi:
        ts = []
        for poly in polys:
            n = len(poly)
            for i in range(n):
                (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % n]
                d0 = nx * x0 + ny * y0 - c
                d1 = nx * x1 + ny * y1 - c
                if (d0 < 0) != (d1 < 0):
                    t = d0 / (d0 - d1)
                    px, py = x0 + t * (x1 - x0), y0 + t * (y1 - y0)
                    ts.append(ux * px + uy * py)
        ts.sort()
        for i in range(0, len(ts) - 1, 2):
            t0, t1 = ts[i] + inset, ts[i + 1] - inset
            if t1 - t0 > 0.5:
                out.M(ux * t0 + nx * c, uy * t0 + ny * c).L(ux * t1 + nx * c, uy * t1 + ny * c)
        c += spacing
    return out


class Svg:
    """One picture. Elements are plain strings; gradients get file-unique ids."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def add(self, *elements):
        for e in elements:
            if e:
                self.body.append(e)
        return self

    def _id(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    @staticmethod
    def _stops(stops):
        out = []
        for off, colour, *op in stops:
            o = f' stop-opacity="{num(op[0])}"' if op else ""
            out.append(f'<stop offset="{num(off)}" stop-color="{colour}"{o}/>')
        return "".join(out)

    def linear(self, x1, y1, x2, y2, stops):
        gid = self._id("g")
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" '
                         f'{attrs(x1=x1, y1=y1, x2=x2, y2=y2)}>{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops, fx=None, fy=None):
        gid = self._id("r")
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" '
                         f'{attrs(cx=cx, cy=cy, r=r, fx=fx, fy=fy)}>{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(self.w)}" height="{num(self.h)}" '
                f'viewBox="0 0 {num(self.w)} {num(self.h)}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.text())


# --- element strings ----------------------------------------------------------

def path(p, fill="none", stroke=None, width=None, opacity=None, join="round", cap="round", **kw):
    d = p.d() if isinstance(p, Path) else p
    if not d:
        return ""
    sw = {} if stroke is None else dict(stroke_width=width, stroke_linejoin=join, stroke_linecap=cap)
    return f'<path d="{d}" {attrs(fill=fill, stroke=stroke, opacity=opacity, **sw, **kw)}/>'


def rect(x, y, w, h, fill, rx=None, **kw):
    return f'<rect {attrs(x=x, y=y, width=w, height=h, rx=rx, ry=rx, fill=fill, **kw)}/>'


def circle(cx, cy, r, fill="none", **kw):
    return f'<circle {attrs(cx=cx, cy=cy, r=r, fill=fill, **kw)}/>'


def ellipse(cx, cy, rx, ry, fill="none", **kw):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)}/>'


def group(children, transform=None, opacity=None):
    inner = "\n".join(c for c in children if c)
    if not inner:
        return ""
    return f"<g {attrs(transform=transform, opacity=opacity)}>\n{inner}\n</g>"


def translate(x, y, s=1.0, rot=0.0):
    t = f"translate({num(x)},{num(y)})"
    if rot:
        t += f" rotate({num(rot)})"
    if s != 1.0:
        t += f" scale({num(s)})"
    return t


def soft_shadow(p_fn, layers=7, spread=1.2, opacity=0.05, colour="#000"):
    """A blur stand-in: the same shape grown a little at a time, each layer faint."""
    return [path(p_fn(i * spread), fill=colour, opacity=opacity) for i in range(layers, 0, -1)]


def embed(doc, other, transform, opacity=None):
    """Draws picture `other` inside `doc` (ids renamed so gradients don't clash)."""
    import re
    doc._ids += 1
    prefix = f"e{doc._ids}_"

    def rename(text):
        text = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', text)
        return re.sub(r'url\(#([^)]+)\)', lambda m: f'url(#{prefix}{m.group(1)})', text)

    doc.defs.extend(rename(d) for d in other.defs)
    doc.add(group([rename(b) for b in other.body], transform, opacity))


def clip_half(segments, nx, ny, c):
    """The straight segments of `segments` (a Path of open M-L pieces, as `hatch` makes)
    cut to the half-plane nx*x + ny*y >= c: the engraved deck darkens only the shaded
    side of a shape this way."""
    out = Path()
    for sp in segments.subpaths:
        if len(sp) < 2 or sp[0][0] != "M" or sp[1][0] != "L":
            continue
        (x0, y0), (x1, y1) = sp[0][1], sp[1][1]
        d0, d1 = nx * x0 + ny * y0 - c, nx * x1 + ny * y1 - c
        if d0 < 0 and d1 < 0:
            continue
        if d0 < 0 or d1 < 0:
            t = d0 / (d0 - d1)
            px, py = x0 + t * (x1 - x0), y0 + t * (y1 - y0)
            if d0 < 0:
                x0, y0 = px, py
            else:
                x1, y1 = px, py
        if abs(x1 - x0) + abs(y1 - y0) > 0.5:
            out.M(x0, y0).L(x1, y1)
    return out
