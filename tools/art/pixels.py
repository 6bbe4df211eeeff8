"""Chunky pixel art for the computer's side (its hand cursor, badge and turn arrow):
the smooth drawings are sampled onto a coarse grid, so both looks share one silhouette."""

from svg import Svg, rect

INK = "#1E1E1E"


def _inside(polys, x, y):
    hit = False
    for poly in polys:
        n = len(poly)
        for i in range(n):
            (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
    return hit


def pixelize(layers, src_w, src_h, cols, rows):
    """layers: [(Path, colour)], later ones on top. Returns a grid of colours (or None),
    with a one-pixel ink outline round the whole silhouette."""
    grid = [[None] * cols for _ in range(rows)]
    for shape, colour in layers:
        polys = shape.polygons(6)
        for r in range(rows):
            for c in range(cols):
                if _inside(polys, (c + 0.5) * src_w / cols, (r + 0.5) * src_h / rows):
                    grid[r][c] = colour
    out = [row[:] for row in grid]
    for r in range(rows):
        for c in range(cols):
            if grid[r][c] is None:
                continue
            edge = any(not (0 <= r + dr < rows and 0 <= c + dc < cols) or grid[r + dr][c + dc] is None
                       for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if edge:
                out[r][c] = INK
    return out


def grid_elements(grid, px=1.0):
    els = []
    for r, row in enumerate(grid):
        c = 0
        while c < len(row):
            colour = row[c]
            if colour is None:
                c += 1
                continue
            start = c
            while c < len(row) and row[c] == colour:
                c += 1
            # Runs overlap the next cell: at non-integer scales the rasteriser would
            # otherwise leave faint seams between rows.
            els.append(rect(start * px, r * px, (c - start) * px + 0.3 * px, 1.3 * px, colour))
    return els


def _hand_layers(pressed):
    from furniture import hand_shapes
    return hand_shapes(pressed, "#F2CFA4", "#3FA34D")


def hand_elements(pressed):
    grid = pixelize(_hand_layers(pressed), 100, 140, 20, 28)
    return grid_elements(grid)


def hand_picture(pressed):
    doc = Svg(100, 140)
    from svg import group
    doc.add(group(hand_elements(pressed), "scale(5)"))
    return doc


def arrow_picture():
    from svg import Path
    p = Path().M(4, 38).L(104, 38).L(104, 4).L(196, 60).L(104, 116).L(104, 82).L(4, 82).Z()
    shine = Path().rrect(4, 38, 100, 16, 0)
    grid = pixelize([(p, "#D9A21B"), (shine, "#FFE07A")], 200, 120, 25, 15)
    doc = Svg(200, 120)
    from svg import group
    doc.add(group(grid_elements(grid), "scale(8)"))
    return doc
