#!/usr/bin/env python3
"""Writes the shipped target pieces into assets/targets/.

Each target is a smooth radius profile r(t) along the log (t from 0 at the
left end to 1 at the right end), given as control points (radii as fractions of
the log's radius) and interpolated
with a monotone cubic so it never overshoots between them. The output is the
target's collider polyline in the log's collider frame: x along the axis from
-3.75 to 3.75, y = -radius, first and last points on the axis.
"""
import json
import os

HALF_LENGTH = 3.75
LOG_RADIUS = 1.8    # the fresh log's radius
SCALE = LOG_RADIUS   # the control radii below are fractions of the log's radius
MAX_RADIUS = 1.62   # keep a little wood outside every target
MIN_RADIUS = 0.25   # thinner would break the piece on the lathe
SAMPLES = 72

COMMON = {
    "vase_01": [(0, .42), (.07, .42), (.12, .55), (.4, .82), (.62, .62), (.8, .34), (.88, .34), (.95, .5), (1, .5)],
    "vase_02": [(0, .5), (.1, .5), (.3, .62), (.5, .84), (.7, .6), (.85, .3), (.93, .42), (1, .42)],
    "bowl_01": [(0, .3), (.15, .3), (.3, .7), (.5, .84), (.7, .84), (.85, .6), (.93, .3), (1, .3)],
    "goblet_01": [(0, .7), (.06, .7), (.1, .32), (.35, .2), (.45, .34), (.6, .7), (.85, .82), (1, .82)],
    "bottle_01": [(0, .8), (.45, .8), (.6, .55), (.72, .3), (.9, .3), (.95, .38), (1, .38)],
    "bottle_02": [(0, .6), (.1, .72), (.4, .78), (.55, .6), (.62, .32), (.85, .28), (.92, .36), (1, .36)],
    "candlestick_01": [(0, .8), (.1, .8), (.16, .45), (.3, .3), (.45, .5), (.55, .3), (.78, .3), (.88, .6), (1, .6)],
    "pawn_01": [(0, .82), (.12, .82), (.2, .6), (.45, .38), (.55, .52), (.62, .3), (.78, .62), (.92, .5), (1, .3)],
    "rook_01": [(0, .82), (.12, .82), (.2, .55), (.65, .45), (.72, .7), (.92, .72), (1, .72)],
    "spindle_01": [(0, .5), (.1, .5), (.2, .3), (.35, .6), (.5, .35), (.65, .6), (.8, .3), (.9, .5), (1, .5)],
    "column_01": [(0, .84), (.08, .84), (.14, .62), (.2, .55), (.8, .55), (.86, .62), (.92, .84), (1, .84)],
    "egg_cup_01": [(0, .74), (.1, .74), (.2, .4), (.42, .3), (.55, .5), (.75, .8), (.9, .8), (1, .7)],
    "rolling_pin_01": [(0, .25), (.12, .25), (.18, .55), (.25, .7), (.75, .7), (.82, .55), (.88, .25), (1, .25)],
    "tumbler_01": [(0, .56), (.15, .58), (.5, .68), (.85, .78), (.95, .8), (1, .8)],
}

SPECIAL = {
    "bat_01": [(0, .22), (.06, .22), (.1, .34), (.14, .22), (.35, .28), (.65, .55), (.9, .74), (1, .74)],
    "spinning_top_01": [(0, .16), (.12, .16), (.2, .3), (.55, .84), (.68, .72), (.76, .3), (.9, .25), (1, .3)],
    "king_01": [(0, .84), (.1, .84), (.16, .6), (.5, .35), (.56, .62), (.6, .4), (.78, .6), (.86, .4), (.93, .22), (1, .22)],
    "queen_01": [(0, .84), (.1, .84), (.16, .58), (.52, .32), (.58, .6), (.63, .36), (.82, .66), (.9, .4), (.95, .52), (1, .3)],
    "bishop_01": [(0, .82), (.1, .82), (.17, .55), (.5, .3), (.55, .55), (.6, .3), (.8, .6), (.9, .3), (.95, .36), (1, .2)],
    "urn_01": [(0, .6), (.08, .6), (.14, .42), (.3, .62), (.5, .86), (.66, .72), (.75, .42), (.82, .5), (.9, .3), (1, .3)],
    "lamp_base_01": [(0, .86), (.08, .86), (.13, .5), (.28, .75), (.4, .42), (.52, .62), (.64, .36), (.85, .3), (.93, .42), (1, .42)],
}


def pchip(xs, ys, x):
    """Monotone cubic (Fritsch-Carlson) interpolation at x."""
    n = len(xs)
    h = [xs[i + 1] - xs[i] for i in range(n - 1)]
    d = [(ys[i + 1] - ys[i]) / h[i] for i in range(n - 1)]
    m = [0.0] * n
    m[0], m[-1] = d[0], d[-1]
    for i in range(1, n - 1):
        if d[i - 1] * d[i] <= 0:
            m[i] = 0.0
        else:
            w1, w2 = 2 * h[i] + h[i - 1], h[i] + 2 * h[i - 1]
            m[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i])
    for i in range(n - 1):
        if xs[i] <= x <= xs[i + 1]:
            t = (x - xs[i]) / h[i]
            h00 = 2 * t**3 - 3 * t**2 + 1
            h10 = t**3 - 2 * t**2 + t
            h01 = -2 * t**3 + 3 * t**2
            h11 = t**3 - t**2
            return h00 * ys[i] + h10 * h[i] * m[i] + h01 * ys[i + 1] + h11 * h[i] * m[i + 1]
    return ys[-1]


def profile(controls):
    xs = [c[0] for c in controls]
    ys = [c[1] for c in controls]
    pts = []
    for k in range(SAMPLES + 1):
        t = k / SAMPLES
        r = min(MAX_RADIUS, max(MIN_RADIUS, SCALE * pchip(xs, ys, t)))
        pts.append([round(-HALF_LENGTH + 2 * HALF_LENGTH * t, 4), round(-r, 4)])
    return [[-HALF_LENGTH, 0.0]] + pts + [[HALF_LENGTH, 0.0]]


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "assets", "targets")
    index = {}
    for kind, table in (("common", COMMON), ("special", SPECIAL)):
        os.makedirs(os.path.join(root, kind), exist_ok=True)
        index[kind] = sorted(table)
        for name, controls in table.items():
            with open(os.path.join(root, kind, name + ".json"), "w") as f:
                json.dump({"id": name, "points": profile(controls)}, f, separators=(",", ":"))
                f.write("\n")
    with open(os.path.join(root, "collections.json"), "w") as f:
        json.dump(index, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
