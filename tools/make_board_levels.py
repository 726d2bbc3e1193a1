#!/usr/bin/env python3
"""Writes the board levels (assets/levels/woodcarve/*.json, assets/levels/woodlaser/*.json).

Each shape is drawn as a signed field (positive inside, about the distance to the
edge) built from circles, ellipses, boxes and polygons joined, cut and smoothed;
its edge is traced with marching squares and thinned with Ramer-Douglas-Peucker to
the point count a level outline wants. Colour layers, shadows and decorations are
fields too, kept inside the outline. The JSON files are the shipped data; run this
again only to redesign them:

    python3 tools/make_board_levels.py [--only NAME]

Design space: x and y in [-100, 100], y up. Each level is moved so that its
outline's box is centred on the target's centre, and its spriteSize is that box
with a little room.
"""

import argparse
import json
import math
import os
import sys

GRID = 220          # samples across the design box
BOX = 112.0         # the sampled box: [-BOX, BOX]^2
OUTLINE_POINTS = (24, 66)
TARGET_SPAN = 27.5  # board units the larger side spans
BLOCK = 3.0         # the board's block side (a 30 x 30 board of 10 x 10 blocks)
ROUTER_RADIUS = 0.6

# ---------------------------------------------------------------- fields


class Field:
    """A signed field over the sample grid, cached once evaluated."""

    def __init__(self, fn):
        self.fn = fn
        self._grid = None

    def grid(self):
        if self._grid is None:
            self._grid = [[self.fn(x, y) for x in XS] for y in YS]
        return self._grid


XS = [-BOX + 2 * BOX * i / (GRID - 1) for i in range(GRID)]
YS = XS[:]


class Grid(Field):
    """A field given by its samples (results of combining other fields)."""

    def __init__(self, values):
        super().__init__(None)
        self._grid = values


def combine(op, *fields):
    grids = [f.grid() for f in fields]
    return Grid([[op(*(g[j][i] for g in grids)) for i in range(GRID)] for j in range(GRID)])


def union(*fields):
    return combine(max, *fields)


def inter(*fields):
    return combine(min, *fields)


def diff(a, *cut):
    return combine(lambda v, *c: min([v] + [-x for x in c]), a, *cut)


def smooth_union(k, *fields):
    def smax(*vs):
        out = vs[0]
        for v in vs[1:]:
            h = max(k - abs(out - v), 0.0) / k
            out = max(out, v) + h * h * k * 0.25
        return out
    return combine(smax, *fields)


def offset(field, d):
    return combine(lambda v: v + d, field)


def circle(cx, cy, r):
    return Field(lambda x, y: r - math.hypot(x - cx, y - cy))


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def f(x, y):
        dx, dy = x - cx, y - cy
        lx, ly = c * dx + s * dy, -s * dx + c * dy
        # Close to the true distance near the edge, however long the ellipse.
        k0 = math.hypot(lx / rx, ly / ry)
        k1 = math.hypot(lx / (rx * rx), ly / (ry * ry))
        return min(rx, ry) if k1 == 0 else k0 * (1.0 - k0) / k1
    return Field(f)


def box(cx, cy, w, h, angle=0.0, r=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    hw, hh = w / 2 - r, h / 2 - r

    def f(x, y):
        dx, dy = x - cx, y - cy
        lx, ly = abs(c * dx + s * dy) - hw, abs(-s * dx + c * dy) - hh
        outside = math.hypot(max(lx, 0.0), max(ly, 0.0))
        return r - (outside + min(max(lx, ly), 0.0))
    return Field(f)


def polygon(points, r=0.0):
    pts = list(points)

    def f(x, y):
        inside = False
        best = float("inf")
        for i in range(len(pts)):
            ax, ay = pts[i]
            bx, by = pts[i - 1]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
        return (best if inside else -best) + r
    return Field(f)


def halfplane(px, py, nx, ny):
    """Inside where (p - (px, py)) . n > 0."""
    length = math.hypot(nx, ny)
    return Field(lambda x, y: ((x - px) * nx + (y - py) * ny) / length)


def star_points(cx, cy, outer, inner, tips=5, angle=90.0):
    pts = []
    for k in range(2 * tips):
        r = outer if k % 2 == 0 else inner
        a = math.radians(angle + 180.0 * k / tips)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_band(cx, cy, r, width, a0, a1):
    """A curved stroke (a smile, a gill) along a circle from angle a0 to a1 degrees."""
    mid = math.radians((a0 + a1) / 2)
    half = math.radians(abs(a1 - a0) / 2)
    ring = inter(circle(cx, cy, r + width / 2), Field(lambda x, y: math.hypot(x - cx, y - cy) - (r - width / 2)))
    # Keep the wedge within half the sweep of the middle direction.

    def wedge(x, y):
        a = math.atan2(y - cy, x - cx) - mid
        a = (a + math.pi) % (2 * math.pi) - math.pi
        return (half - abs(a)) * r
    return inter(ring, Field(wedge))


# ---------------------------------------------------------------- tracing


def trace(field):
    """The rings where the field is positive, counter-clockwise (holes clockwise)."""
    g = field.grid()
    step = XS[1] - XS[0]

    def point(key):
        kind, i, j = key
        if kind == "h":
            v0, v1 = g[j][i], g[j][i + 1]
            t = v0 / (v0 - v1)
            return (XS[i] + t * step, YS[j])
        v0, v1 = g[j][i], g[j + 1][i]
        t = v0 / (v0 - v1)
        return (XS[i], YS[j] + t * step)

    nxt = {}
    for j in range(GRID - 1):
        for i in range(GRID - 1):
            corners = [(i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)]  # counter-clockwise
            edges = [("h", i, j), ("v", i + 1, j), ("h", i, j + 1), ("v", i, j)]
            inside = [g[cy][cx] > 0 for cx, cy in corners]
            if all(inside) or not any(inside):
                continue
            leaving, entering = [], []
            for k in range(4):
                a, b = inside[k], inside[(k + 1) % 4]
                if a and not b:
                    leaving.append(k)
                elif b and not a:
                    entering.append(k)
            if len(leaving) == 1:
                nxt[edges[leaving[0]]] = edges[entering[0]]
                continue
            centre = sum(g[cy][cx] for cx, cy in corners) / 4 > 0
            for k in leaving:
                if centre:  # the two inside corners join through the middle
                    e = next(e for e in entering if (e - k) % 4 == 1)
                else:
                    e = next(e for e in entering if (k - e) % 4 == 1)
                nxt[edges[k]] = edges[e]
    rings = []
    while nxt:
        start, key = next(iter(nxt.items()))
        ring = [point(start)]
        del nxt[start]
        while key != start:
            ring.append(point(key))
            key = nxt.pop(key)
        rings.append(ring)
    return rings


def area2(ring):
    return sum(ring[i - 1][0] * ring[i][1] - ring[i][0] * ring[i - 1][1] for i in range(len(ring)))


def rdp(points, tol):
    if len(points) < 3:
        return points[:]
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        a, b = stack.pop()
        ax, ay = points[a]
        bx, by = points[b]
        ex, ey = bx - ax, by - ay
        l2 = ex * ex + ey * ey
        far, index = -1.0, -1
        for i in range(a + 1, b):
            px, py = points[i]
            t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * ex + (py - ay) * ey) / l2))
            d = math.hypot(px - ax - t * ex, py - ay - t * ey)
            if d > far:
                far, index = d, i
        if index >= 0 and far > tol:
            keep[index] = True
            stack += [(a, index), (index, b)]
    return [p for p, k in zip(points, keep) if k]


def simplify_ring(ring, tol):
    # Split the ring at two points far apart, so neither half is degenerate.
    far = max(range(len(ring)), key=lambda i: (ring[i][0] - ring[0][0]) ** 2 + (ring[i][1] - ring[0][1]) ** 2)
    first = rdp(ring[: far + 1], tol)
    second = rdp(ring[far:] + [ring[0]], tol)
    return first[:-1] + second[:-1]


def simplify_to(ring, lo, hi, tol=0.45):
    """The ring thinned with `tol`, or with the least tolerance that brings it within `hi` points."""
    out = simplify_ring(ring, tol)
    if len(out) > hi:
        lo_t, hi_t = tol, 50.0
        for _ in range(40):
            mid = math.sqrt(lo_t * hi_t)
            if len(simplify_ring(ring, mid)) > hi:
                lo_t = mid
            else:
                hi_t = mid
        out = simplify_ring(ring, hi_t)
    while len(out) < lo and tol > 0.01:
        tol *= 0.7
        out = simplify_ring(ring, tol)
    return out


def regions(field, tol, what):
    rings = [r for r in trace(field) if abs(area2(r)) > 4.0]
    for r in rings:
        if area2(r) < 0:
            sys.exit(f"{what}: a hole; a layer cannot have one")
    return [simplify_ring(r, tol) for r in rings]


# ---------------------------------------------------------------- checks


def inside(ring, p):
    x, y = p
    c = False
    for i in range(len(ring)):
        ax, ay = ring[i]
        bx, by = ring[i - 1]
        if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
            c = not c
    return c


def distance_to_ring(ring, p):
    x, y = p
    best = float("inf")
    for i in range(len(ring)):
        ax, ay = ring[i]
        bx, by = ring[i - 1]
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
    return best


def block_is_inside(ring, center, scale):
    """The board block under `center` lies inside the outline, clear of the router."""
    bx = math.floor((15 + scale * center[0]) / BLOCK)
    by = math.floor((15 + scale * center[1]) / BLOCK)
    for k in range(9):
        for m in range(9):
            q = ((bx * BLOCK + k * BLOCK / 8 - 15) / scale, (by * BLOCK + m * BLOCK / 8 - 15) / scale)
            if not inside(ring, q) or distance_to_ring(ring, q) * scale < ROUTER_RADIUS + 0.3:
                return False
    return True


# ---------------------------------------------------------------- levels


LEVELS = []


def level(mode):
    def register(fn):
        LEVELS.append((mode, fn.__name__, fn))
        return fn
    return register


def shade(outline, dx=-9.0, dy=9.0):
    """The side away from a light at the upper left: the outline less itself moved toward the light."""
    g = outline.grid()
    step = XS[1] - XS[0]
    si, sj = int(round(-dx / step)), int(round(-dy / step))

    def shifted(i, j):
        i2, j2 = i + si, j + sj
        if 0 <= i2 < GRID and 0 <= j2 < GRID:
            return g[j2][i2]
        return -BOX
    return Grid([[min(g[j][i], -shifted(i, j)) for i in range(GRID)] for j in range(GRID)])


# --- woodcarve


@level("woodcarve")
def heart():
    body = union(box(0, -8, 96, 96, angle=45, r=6), circle(-34, 26, 48), circle(34, 26, 48))
    inner = union(box(0, -6, 50, 50, angle=45, r=4), circle(-18, 18, 25), circle(18, 18, 25))
    return dict(outline=body, center=(0, 5),
                layers=[("#D7263D", offset(body, 1.5)), ("#F2798F", inner)],
                shadows=[shade(body)],
                decor=[("#FFF4F0", ellipse(-42, 40, 14, 8, angle=35))])


@level("woodcarve")
def star():
    body = offset(polygon(star_points(0, -4, 86, 38)), 8)
    inner = offset(polygon(star_points(0, -4, 44, 20)), 4)
    eyes = union(ellipse(-14, 8, 5, 8), ellipse(14, 8, 5, 8))
    smile = arc_band(0, 0, 16, 5, 225, 315)
    return dict(outline=body, center=(0, -4),
                layers=[("#F6C026", offset(body, 1.5)), ("#F39A1E", inner)],
                shadows=[shade(body)],
                decor=[("#4A2C17", union(eyes, smile))])


@level("woodcarve")
def apple():
    body = diff(smooth_union(20, circle(-26, -10, 60), circle(26, -10, 60), ellipse(0, -44, 52, 40)),
                circle(0, 62, 16))
    stem = box(4, 60, 20, 44, angle=-12, r=5)
    leaf = ellipse(34, 66, 30, 15, angle=25)
    outline = smooth_union(6, body, stem, leaf)
    return dict(outline=outline, center=(0, -14),
                layers=[("#C8102E", offset(body, 1.5)), ("#6B4226", inter(stem, halfplane(0, 44, 0, 1))),
                        ("#3E9B3A", leaf)],
                shadows=[shade(body)],
                decor=[("#FFE3E3", ellipse(-42, 10, 9, 16, angle=-20))])


@level("woodcarve")
def pear():
    body = smooth_union(40, circle(0, -40, 56), circle(0, 34, 34))
    stem = box(6, 76, 18, 34, angle=-15, r=5)
    outline = smooth_union(6, body, stem)
    specks = union(*[circle(x, y, 3.5) for x, y in [(-20, -30), (14, -48), (26, -18), (-6, -62), (-30, -52),
                                                     (6, -20), (-10, 24), (12, 40)]])
    return dict(outline=outline, center=(0, -30),
                layers=[("#C9D64A", offset(body, 1.5)), ("#6B4A2B", inter(stem, halfplane(0, 62, 0, 1)))],
                shadows=[shade(body)],
                decor=[("#8A6D2F", specks), ("#F4F8D0", ellipse(-26, 6, 8, 14, angle=-15))])


@level("woodcarve")
def fish():
    body = ellipse(10, 0, 74, 46)
    tail = offset(polygon([(-56, 0), (-98, 42), (-98, -42)]), 6)
    fin = offset(polygon([(-10, 40), (30, 40), (4, 68)]), 6)
    outline = smooth_union(14, body, tail, fin)
    stripes = inter(body, union(box(6, 0, 12, 120, angle=-8), box(34, 0, 12, 120, angle=-8)))
    return dict(outline=outline, center=(14, 0),
                layers=[("#F57C00", offset(outline, 1.5)), ("#FFC93C", inter(outline, union(
                    halfplane(-52, 0, -1, 0), halfplane(0, 42, 0, 1)))), ("#FFF1D6", stripes)],
                shadows=[shade(outline)],
                decor=[("#2B1B12", union(circle(56, 10, 7), arc_band(62, 0, 30, 3.5, 145, 215)))])


@level("woodcarve")
def cat():
    head = ellipse(0, -12, 80, 66)
    ears = union(offset(polygon([(-72, 10), (-58, 86), (-16, 44)]), 6),
                 offset(polygon([(72, 10), (58, 86), (16, 44)]), 6))
    outline = smooth_union(10, head, ears)
    inner_ears = union(polygon([(-58, 30), (-54, 70), (-30, 44)]), polygon([(58, 30), (54, 70), (30, 44)]))
    muzzle = union(ellipse(-14, -34, 22, 17), ellipse(14, -34, 22, 17))
    eyes = union(ellipse(-30, 0, 9, 13), ellipse(30, 0, 9, 13))
    nose = polygon([(-8, -20), (8, -20), (0, -29)], r=1.5)
    return dict(outline=outline, center=(0, -14),
                layers=[("#8E8E93", offset(outline, 1.5)), ("#F4A6B8", inner_ears), ("#F4F1EC", muzzle)],
                shadows=[shade(outline)],
                decor=[("#2E7D32", eyes), ("#E2667F", nose)])


@level("woodcarve")
def chick():
    body = circle(-6, -22, 62)
    head = circle(24, 38, 40)
    beak = offset(polygon([(58, 46), (92, 36), (60, 24)]), 3)
    tail = offset(polygon([(-60, -6), (-96, 20), (-70, -30)]), 5)
    outline = smooth_union(16, body, head, beak, tail)
    wing = ellipse(-16, -28, 34, 22, angle=-20)
    return dict(outline=outline, center=(-4, -24),
                layers=[("#FFD23F", offset(outline, 1.5)), ("#F48C06", inter(outline, halfplane(58, 0, 1, 0))),
                        ("#F9B924", wing)],
                shadows=[shade(outline)],
                decor=[("#2A1A0E", circle(34, 48, 6.5)), ("#FF9EAA", ellipse(40, 26, 8, 5))])


@level("woodcarve")
def car():
    body = box(0, -18, 190, 52, r=18)
    cabin = offset(polygon([(-54, 4), (48, 4), (26, 48), (-36, 48)]), 8)
    wheels = union(circle(-54, -44, 24), circle(54, -44, 24))
    outline = smooth_union(8, body, cabin, wheels)
    windows = union(offset(polygon([(-44, 12), (-6, 12), (-6, 40), (-30, 40)]), 2),
                    offset(polygon([(6, 12), (38, 12), (20, 40), (6, 40)]), 2))
    hubs = union(circle(-54, -44, 9), circle(54, -44, 9))
    return dict(outline=outline, center=(0, -10),
                layers=[("#D62828", offset(outline, 1.5)), ("#9AD1F0", windows), ("#2B2B2B", offset(wheels, 1))],
                shadows=[shade(union(body, cabin))],
                decor=[("#C9CED6", hubs), ("#FFE066", ellipse(88, -10, 6, 8))])


@level("woodcarve")
def rocket():
    hull = smooth_union(10, ellipse(0, 10, 34, 84), box(0, -44, 60, 50, r=12))
    fins = union(offset(polygon([(-28, -26), (-62, -74), (-24, -66)]), 6),
                 offset(polygon([(28, -26), (62, -74), (24, -66)]), 6))
    flame = ellipse(0, -84, 16, 16)
    outline = smooth_union(10, hull, fins, flame)
    return dict(outline=outline, center=(0, -12),
                layers=[("#E8ECF1", offset(hull, 1.5)),
                        ("#E63946", union(inter(hull, halfplane(0, 52, 0, 1)), fins)),
                        ("#FFB703", inter(outline, halfplane(0, -70, 0, -1)))],
                shadows=[shade(hull)],
                decor=[("#3A86FF", circle(0, 22, 14)), ("#1D3557", arc_band(0, 22, 16, 3.5, 110, 420))])


@level("woodcarve")
def mushroom():
    cap = inter(ellipse(0, 4, 96, 70), halfplane(0, -4, 0, 1))
    stem = smooth_union(8, box(0, -40, 56, 78, r=16), ellipse(0, -8, 60, 12))
    outline = smooth_union(12, cap, stem)
    spots = union(circle(-48, 24, 11), circle(-8, 50, 13), circle(36, 30, 12), circle(66, 8, 7), circle(-74, 2, 6),
                  circle(8, 14, 7))
    return dict(outline=outline, center=(0, 14),
                layers=[("#D7263D", offset(cap, 1.5)), ("#F6E7C8", inter(outline, halfplane(0, -2, 0, -1)))],
                shadows=[shade(outline)],
                decor=[("#FFFFFF", inter(spots, cap))])


@level("woodcarve")
def tree():
    tiers = [offset(polygon([(-86, -46), (86, -46), (0, 14)]), 6),
             offset(polygon([(-66, -10), (66, -10), (0, 50)]), 6),
             offset(polygon([(-44, 26), (44, 26), (0, 90)]), 6)]
    trunk = box(0, -70, 32, 44, r=4)
    outline = smooth_union(6, *tiers, trunk)
    balls = union(circle(-40, -30, 7), circle(30, -24, 7), circle(-6, -4, 7), circle(26, 20, 6), circle(-22, 34, 6),
                  circle(4, 58, 6))
    return dict(outline=outline, center=(0, -10),
                layers=[("#7A4A2A", offset(trunk, 1.5)), ("#2D8A4E", offset(union(*tiers), 1.5))],
                shadows=[shade(outline)],
                decor=[("#E63946", balls), ("#FFD23F", offset(polygon(star_points(0, 84, 14, 6)), 1))])


@level("woodcarve")
def turtle():
    shell = inter(ellipse(0, -4, 70, 54), halfplane(0, -30, 0, 1))
    head = circle(84, -8, 22)
    legs = union(ellipse(-44, -40, 16, 16), ellipse(44, -40, 16, 16))
    tail = offset(polygon([(-66, -24), (-94, -30), (-66, -38)]), 4)
    outline = smooth_union(10, shell, head, legs, tail, box(0, -30, 140, 16, r=8))
    pattern = union(offset(polygon([(-14, 4), (14, 4), (22, 22), (0, 36), (-22, 22)]), 2),
                    offset(polygon([(-50, -10), (-26, -10), (-20, 10), (-40, 22)]), 2),
                    offset(polygon([(50, -10), (26, -10), (20, 10), (40, 22)]), 2))
    return dict(outline=outline, center=(0, -6),
                layers=[("#6BAF4E", offset(outline, 1.5)), ("#8B5A2B", shell)],
                shadows=[shade(outline)],
                decor=[("#5C3A1C", inter(pattern, shell)), ("#1B1B1B", circle(92, -2, 4.5))])


# --- woodlaser


@level("woodlaser")
def butterfly():
    upper = union(ellipse(-46, 30, 46, 36, angle=25), ellipse(46, 30, 46, 36, angle=-25))
    lower = union(ellipse(-36, -36, 32, 28, angle=-30), ellipse(36, -36, 32, 28, angle=30))
    body = smooth_union(6, ellipse(0, -4, 12, 60), circle(0, 62, 12))
    outline = smooth_union(10, upper, lower, body, circle(-16, 0, 16), circle(16, 0, 16))
    spots = union(circle(-60, 36, 10), circle(60, 36, 10), circle(-40, -40, 7), circle(40, -40, 7))
    return dict(outline=outline, center=(0, 0),
                layers=[("#FF7043", offset(upper, 1.5)), ("#FFCA28", offset(lower, 1.5)),
                        ("#3E2723", offset(body, 1.5))],
                shadows=[shade(outline)],
                decor=[("#FFF8E1", spots)])


@level("woodlaser")
def bunny():
    head = ellipse(0, -34, 62, 54)
    ears = union(ellipse(-26, 46, 19, 52, angle=10), ellipse(26, 46, 19, 52, angle=-10))
    outline = smooth_union(14, head, ears)
    inner = union(ellipse(-26, 48, 8, 38, angle=10), ellipse(26, 48, 8, 38, angle=-10))
    cheeks = union(circle(-34, -52, 11), circle(34, -52, 11))
    return dict(outline=outline, center=(0, -36),
                layers=[("#EDE7E3", offset(outline, 1.5)), ("#F7A8B8", inner), ("#F9C6CF", cheeks)],
                shadows=[shade(outline)],
                decor=[("#2B2B2B", union(circle(-22, -22, 6), circle(22, -22, 6))),
                       ("#E5708A", polygon([(-7, -38), (7, -38), (0, -46)], r=1.5))])


@level("woodlaser")
def owl():
    body = ellipse(0, -10, 70, 84)
    tufts = union(offset(polygon([(-60, 40), (-58, 84), (-26, 60)]), 6),
                  offset(polygon([(60, 40), (58, 84), (26, 60)]), 6))
    outline = smooth_union(10, body, tufts)
    belly = ellipse(0, -40, 40, 44)
    eyes = union(circle(-26, 26, 21), circle(26, 26, 21))
    beak = polygon([(-8, 12), (8, 12), (0, -4)], r=2)
    feet = union(ellipse(-20, -92, 12, 7), ellipse(20, -92, 12, 7))
    return dict(outline=union(outline, feet), center=(0, -20),
                layers=[("#8D5B3A", offset(outline, 1.5)), ("#E9D2B0", belly), ("#FFFFFF", eyes),
                        ("#F29E1F", union(beak, feet))],
                shadows=[shade(outline)],
                decor=[("#1E1E1E", union(circle(-24, 24, 9), circle(24, 24, 9))),
                       ("#6E4429", union(*[arc_band(x, y, 8, 2.5, 200, 340) for x, y in
                                           [(-14, -34), (14, -34), (0, -50), (-18, -62), (18, -62)]]))])


@level("woodlaser")
def icecream():
    cone = offset(polygon([(-40, -14), (40, -14), (0, -96)]), 6)
    scoop = smooth_union(10, circle(-30, 12, 32), circle(30, 12, 32), circle(0, 40, 36))
    sauce = union(halfplane(0, 44, 0, 1), *[box(x, 40, 13, 2 * d, r=6.5) for x, d in
                                            [(-38, 22), (-16, 14), (6, 26), (30, 16), (48, 10)]])
    outline = smooth_union(8, cone, scoop)
    waffle = [inter(cone, box(x, -50, 3.5, 140, angle=a)) for x in (-24, -8, 8, 24) for a in (28, -28)]
    return dict(outline=outline, center=(0, 16),
                layers=[("#E0A458", offset(cone, 1.5)), ("#F7A1C4", offset(scoop, 1.5)),
                        ("#7B4B2A", inter(scoop, sauce))],
                shadows=[shade(outline)],
                decor=[("#B5793B", waffle),
                       ("#FFFFFF", union(box(-20, 20, 10, 4, 30, 2), box(14, 30, 10, 4, -40, 2), box(30, 8, 10, 4, 70, 2),
                                         box(-36, 0, 10, 4, -20, 2), box(0, 8, 10, 4, 10, 2)))])


@level("woodlaser")
def house():
    walls = box(0, -30, 130, 100)
    roof = offset(polygon([(-84, 18), (84, 18), (0, 86)]), 6)
    chimney = box(44, 58, 22, 46)
    outline = smooth_union(4, walls, roof, chimney)
    door = box(-26, -56, 34, 50, r=4)
    windows = union(box(30, -20, 36, 30, r=3), box(-26, 0, 26, 22, r=3))
    return dict(outline=outline, center=(0, -30),
                layers=[("#F2C57C", offset(walls, 1.5)), ("#B23A48", union(offset(roof, 1.5), chimney)),
                        ("#7A4E2D", door), ("#8FD3FF", windows)],
                shadows=[shade(outline)],
                decor=[("#FFFFFF", inter(windows, union(box(30, -20, 3, 40), box(30, -20, 40, 3), box(-26, 0, 3, 30)))),
                       ("#F2C57C", circle(-16, -58, 3))])


@level("woodlaser")
def sailboat():
    hull = offset(polygon([(-86, -40), (86, -40), (58, -76), (-58, -76)]), 5)
    big = offset(polygon([(-8, -30), (-8, 62), (-70, -30)]), 6)
    small = offset(polygon([(12, -30), (12, 46), (64, -30)]), 6)
    mast = box(2, 14, 10, 136, r=3)
    flag = offset(polygon([(6, 80), (6, 58), (40, 69)]), 3)
    outline = smooth_union(8, hull, big, small, mast, flag)
    return dict(outline=outline, center=(-22, -10),
                layers=[("#F4F1E8", union(big, small)), ("#8B5A2B", union(offset(hull, 1.5), mast)),
                        ("#1F6FB2", inter(hull, halfplane(0, -56, 0, 1), halfplane(0, -48, 0, -1))),
                        ("#E63946", flag)],
                shadows=[shade(outline)],
                decor=[("#C9B79C", inter(big, union(box(-20, 0, 80, 2.5, angle=-58), box(-30, 20, 80, 2.5, angle=-58))))])


@level("woodlaser")
def plane():
    body = smooth_union(12, ellipse(0, 0, 96, 26), ellipse(70, 4, 24, 20))
    wing = offset(polygon([(-14, 4), (22, 4), (-20, -66), (-40, -66)]), 6)
    top_wing = offset(polygon([(-12, 6), (18, 6), (-12, 52), (-30, 52)]), 6)
    tail = offset(polygon([(-96, 2), (-70, 2), (-92, 52)]), 6)
    outline = smooth_union(8, body, wing, top_wing, tail)
    windows = union(*[circle(x, 8, 5) for x in (-40, -24, -8, 8, 24, 40)])
    return dict(outline=outline, center=(0, 0),
                layers=[("#EEF2F6", offset(body, 1.5)), ("#2F6DB5", union(wing, top_wing, tail)),
                        ("#E63946", inter(body, halfplane(0, -8, 0, -1)))],
                shadows=[shade(outline)],
                decor=[("#5AA9E6", windows), ("#2B2B2B", ellipse(80, 10, 9, 6))])


@level("woodlaser")
def flower():
    petals = union(*[circle(52 * math.cos(math.radians(90 + 72 * k)), 14 + 52 * math.sin(math.radians(90 + 72 * k)),
                            34) for k in range(5)])
    leaves = union(ellipse(-44, -72, 32, 14, angle=30), ellipse(44, -72, 32, 14, angle=-30))
    stalk = box(0, -62, 16, 60)
    outline = smooth_union(10, petals, circle(0, 14, 40), leaves, stalk)
    heart = circle(0, 14, 26)
    return dict(outline=outline, center=(0, 14),
                layers=[("#F06292", offset(union(petals, circle(0, 14, 40)), 1.5)),
                        ("#5DA94B", offset(union(leaves, stalk), 1.5)), ("#FFC93C", heart)],
                shadows=[shade(outline)],
                decor=[("#C98A12", union(*[circle(10 * math.cos(a), 14 + 10 * math.sin(a), 3)
                                           for a in [k * 2 * math.pi / 7 for k in range(7)]] + [circle(0, 14, 3)])),
                       ("#F8BBD0", union(*[ellipse(52 * math.cos(math.radians(90 + 72 * k)),
                                                   14 + 52 * math.sin(math.radians(90 + 72 * k)), 12, 6,
                                                   angle=90 + 72 * k) for k in range(5)]))])


@level("woodlaser")
def elephant():
    body = ellipse(-12, -6, 62, 46)
    head = circle(44, 18, 36)
    ear = ellipse(28, 20, 26, 34, angle=10)
    trunk = smooth_union(8, box(78, -18, 20, 60, angle=12, r=9), circle(84, -46, 11))
    legs = union(box(-50, -54, 26, 40, r=6), box(18, -54, 26, 40, r=6))
    tail = box(-78, 0, 10, 30, angle=40, r=4)
    outline = smooth_union(10, body, head, ear, trunk, legs, tail)
    return dict(outline=outline, center=(-8, -4),
                layers=[("#9BA4B5", offset(outline, 1.5)), ("#F2B5C4", ellipse(26, 20, 16, 24, angle=10)),
                        ("#7D8799", inter(legs, halfplane(0, -64, 0, -1)))],
                shadows=[shade(outline)],
                decor=[("#222222", circle(56, 28, 5)), ("#FFFDF5", ellipse(68, -10, 12, 4, angle=-30))])


@level("woodlaser")
def teapot():
    pot = ellipse(0, -18, 66, 52)
    lid = smooth_union(6, ellipse(0, 34, 40, 14), circle(0, 54, 11))
    spout = offset(polygon([(50, -30), (60, -6), (96, 34), (82, 40)]), 6)
    handle = ellipse(-68, -10, 22, 34)
    base = box(0, -68, 80, 14, r=5)
    outline = smooth_union(8, pot, lid, spout, handle, base)
    band = inter(pot, halfplane(0, -30, 0, 1), halfplane(0, -12, 0, -1))
    return dict(outline=outline, center=(0, -18),
                layers=[("#3C7DD9", offset(outline, 1.5)), ("#F4F1EA", offset(lid, 1.5)), ("#FFD166", band)],
                shadows=[shade(outline)],
                decor=[("#FFFFFF", union(*[circle(x, -21, 4) for x in (-44, -24, -4, 16, 36)])),
                       ("#C3DDF9", ellipse(-30, 6, 12, 7, angle=-25))])


@level("woodlaser")
def crown():
    band = box(0, -46, 160, 44, r=6)
    spikes = offset(polygon([(-80, -40), (-80, 36), (-40, -4), (0, 54), (40, -4), (80, 36), (80, -40)]), 6)
    balls = union(circle(-80, 44, 13), circle(0, 64, 15), circle(80, 44, 13))
    outline = smooth_union(6, band, spikes, balls)
    gems = union(circle(-44, -46, 10), circle(44, -46, 10))
    return dict(outline=outline, center=(0, -30),
                layers=[("#F2B807", offset(outline, 1.5)), ("#D7263D", union(circle(0, -46, 13), balls)),
                        ("#2F6DB5", gems)],
                shadows=[shade(outline)],
                decor=[("#FFF3B0", union(box(0, -24, 150, 3), box(0, -68, 150, 3))),
                       ("#FFFFFF", union(circle(-4, -42, 3), circle(-48, -42, 2.5), circle(40, -42, 2.5)))])


@level("woodlaser")
def guitar():
    body = smooth_union(24, circle(0, -52, 46), circle(0, 6, 34))
    neck = box(0, 52, 24, 80)
    head = box(0, 94, 36, 26, r=6)
    outline = smooth_union(6, body, neck, head)
    return dict(outline=outline, center=(0, -44),
                layers=[("#E07A2F", offset(body, 1.5)), ("#6B3E1F", union(neck, head)), ("#1E1208", circle(0, -10, 14)),
                        ("#F1D3A2", inter(body, halfplane(0, -70, 0, -1), box(0, -64, 46, 30, r=6)))],
                shadows=[shade(outline)],
                decor=[("#F5F5F5", union(*[box(x, 20, 1.6, 160) for x in (-6, -2, 2, 6)])),
                       ("#2B1A0D", box(0, -64, 40, 6, r=2))])


# ---------------------------------------------------------------- output


def rounded(ring, dx, dy):
    return [[round(x - dx, 1), round(y - dy, 1)] for x, y in ring]


def build(mode, name, design):
    rings = [r for r in trace(design["outline"]) if abs(area2(r)) > 4.0]
    if len(rings) != 1 or area2(rings[0]) < 0:
        sys.exit(f"{name}: the outline is {len(rings)} pieces; it must be one ring")
    outline = simplify_to(rings[0], *OUTLINE_POINTS)
    # The box of the traced edge: thinning may cut inside it, the layers reach out to it.
    xs = [p[0] for p in rings[0]]
    ys = [p[1] for p in rings[0]]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    size = [math.ceil(w * 1.04), math.ceil(h * 1.04)]
    keep = offset(design["outline"], 1.5)
    tol = 0.5

    def entries(items, coloured):
        out = []
        for item in items:
            colour, field = item if coloured else (None, item)
            # A list is traced part by part: parts may cross (the layer joins them) where one
            # field would enclose holes.
            parts = field if isinstance(field, list) else [field]
            polys = [p for part in parts for p in regions(inter(part, keep), tol, f"{name} layer")]
            if not polys:
                sys.exit(f"{name}: a layer left nothing inside the outline")
            entry = {"polygons": [rounded(p, cx, cy) for p in polys]}
            if coloured:
                entry["color"] = colour
            out.append(entry)
        return out

    data = {
        "id": name,
        "spriteSize": size,
        "center": [round(design["center"][0] - cx, 1), round(design["center"][1] - cy, 1)],
        "points": rounded(outline, cx, cy),
        "layers": entries(design["layers"], True),
        "shadows": entries(design["shadows"], False),
        "decor": entries(design["decor"], True),
    }
    ring = [tuple(p) for p in data["points"]]
    scale = TARGET_SPAN / max(size)
    if not inside(ring, tuple(data["center"])):
        sys.exit(f"{name}: the centre lies outside the outline")
    if not block_is_inside(ring, tuple(data["center"]), scale):
        # The nearest point whose block is clear, on a grid of 2 units.
        cx0, cy0 = data["center"]
        near = sorted(((cx0 + 2 * i, cy0 + 2 * j) for i in range(-20, 21) for j in range(-20, 21)),
                      key=lambda q: (q[0] - cx0) ** 2 + (q[1] - cy0) ** 2)
        found = next((q for q in near if inside(ring, q) and block_is_inside(ring, q, scale)), None)
        if found is None:
            sys.exit(f"{name}: no board block near the centre lies wholly inside the outline")
        print(f"{name}: centre moved to {found}, where its board block lies inside the outline")
        data["center"] = [round(found[0], 1), round(found[1], 1)]
    if not any((a[0] <= 0 <= b[0] or b[0] <= 0 <= a[0]) and max(a[1], b[1]) >= 0
               for a, b in zip(ring, ring[1:] + ring[:1])):
        sys.exit(f"{name}: the entry line from above never meets the outline")
    return data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--only", help="build just this level")
    args = parser.parse_args()
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "levels")
    for mode, name, fn in LEVELS:
        if args.only and name != args.only:
            continue
        data = build(mode, name, fn())
        folder = os.path.join(root, mode)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".json"), "w") as f:
            f.write(format_level(data))
        print(f"{mode}/{name}: {len(data['points'])} outline points, {len(data['layers'])} layers")


def format_level(data):
    """One key a line, each polygon on a line of its own, so a change reads well in a diff."""
    def pts(ring):
        return "[" + ", ".join(f"[{x:g}, {y:g}]" for x, y in ring) + "]"

    def layer(entry):
        parts = []
        if "color" in entry:
            parts.append(f'"color": "{entry["color"]}"')
        polys = ",\n      ".join(pts(p) for p in entry["polygons"])
        parts.append(f'"polygons": [\n      {polys}]')
        return "{" + ", ".join(parts) + "}"

    lines = [f'  "id": {json.dumps(data["id"])}',
             f'  "spriteSize": [{data["spriteSize"][0]}, {data["spriteSize"][1]}]',
             f'  "center": [{data["center"][0]:g}, {data["center"][1]:g}]',
             f'  "points": {pts(data["points"])}']
    for key in ("layers", "shadows", "decor"):
        items = ",\n    ".join(layer(e) for e in data[key])
        lines.append(f'  "{key}": [\n    {items}]')
    return "{\n" + ",\n".join(lines) + "\n}\n"


if __name__ == "__main__":
    main()
