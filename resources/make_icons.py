#!/usr/bin/env python3
"""Draws the VorloFix icon: a board with its grid and two stones on grid points,
an arrow pushing the white one into place.

Writes VorloFix.svg (the scalable picture), VorloFix-N.png for each size N of
the desktop's icon theme (N x N, 24-bit colour; the 32 px one is also the
window's own icon) and VorloFix.ico (the 32 x 32 picture for Windows).
Standard library only, so the pictures can be redrawn anywhere:
    python3 resources/make_icons.py
"""

import math
import os
import struct
import zlib

SIZE = 32  # design units; the SVG scales them, a bitmap of N pixels maps them onto N

# Each size is rasterized from the shapes, not resampled from another bitmap,
# so none inherits another's blur.
PNG_SIZES = (16, 24, 32, 48, 64, 128, 256)

BOARD = (222, 184, 118)
FRAME = (96, 62, 26)
GRID = (128, 92, 48)
BLACK = (30, 30, 34)
WHITE = (250, 250, 246)
ARROW = (200, 32, 32)

GRID_LINES = (6.5, 12.833, 19.167, 25.5)

# (kind, colour, geometry) in design units; drawn in this order.
SHAPES = [
    ("rect", BOARD, (0, 0, 32, 32)),
    ("frame", FRAME, (0, 0, 32, 32, 1.5)),
    *[("line", GRID, (x, 4, x, 28, 1.0)) for x in GRID_LINES],
    *[("line", GRID, (4, y, 28, y, 1.0)) for y in GRID_LINES],
    ("circle", BLACK, (12.833, 12.833, 4.6)),
    ("circle", FRAME, (19.167, 19.167, 4.6)),
    ("circle", WHITE, (19.167, 19.167, 3.8)),
    ("line", ARROW, (29.2, 9.1, 26.0, 12.3, 2.0)),
    ("polygon", ARROW, ((23.0, 15.3), (28.2, 14.1), (24.2, 10.1))),
]


def inside(kind, geometry, x, y):
    if kind == "rect":
        left, top, width, height = geometry
        return left <= x < left + width and top <= y < top + height
    if kind == "frame":
        left, top, width, height, thickness = geometry
        outer = left <= x < left + width and top <= y < top + height
        inner = (left + thickness <= x < left + width - thickness
                 and top + thickness <= y < top + height - thickness)
        return outer and not inner
    if kind == "circle":
        cx, cy, r = geometry
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "line":  # a stroke with square ends cut flush, like SVG butt caps
        x1, y1, x2, y2, width = geometry
        dx, dy = x2 - x1, y2 - y1
        length = math.hypot(dx, dy)
        along = ((x - x1) * dx + (y - y1) * dy) / length
        across = abs((x - x1) * dy - (y - y1) * dx) / length
        return 0 <= along <= length and across <= width / 2
    if kind == "polygon":
        points = geometry
        sign = 0
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
            if cross != 0:
                if sign == 0:
                    sign = 1 if cross > 0 else -1
                elif (cross > 0) != (sign > 0):
                    return False
        return True
    raise ValueError(kind)


def render(pixels, samples=8):
    """RGB rows of a pixels x pixels picture, each pixel averaged over samples^2 points."""
    scale = SIZE / pixels
    rows = []
    for py in range(pixels):
        row = []
        for px in range(pixels):
            total = [0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    colour = (0, 0, 0)
                    for kind, shape_colour, geometry in SHAPES:
                        if inside(kind, geometry, x, y):
                            colour = shape_colour
                    for i in range(3):
                        total[i] += colour[i]
            row.append(tuple(round(c / (samples * samples)) for c in total))
        rows.append(row)
    return rows


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8 bits, RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(rows):
    """A one-picture icon file holding a 24-bit bitmap and an all-opaque mask."""
    height, width = len(rows), len(rows[0])
    colour_rows = []
    for row in reversed(rows):  # bitmaps run bottom-up
        data = bytes(c for r, g, b in row for c in (b, g, r))
        colour_rows.append(data + b"\0" * (-len(data) % 4))
    mask_row = b"\0" * (((width + 31) // 32) * 4)
    bitmap = (struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 24, 0, 0, 0, 0, 0, 0)
              + b"".join(colour_rows) + mask_row * height)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 24, len(bitmap), 6 + 16)
    return directory + entry + bitmap


def svg():
    def rgb(colour):
        return "#%02x%02x%02x" % colour

    parts = []
    for kind, colour, geometry in SHAPES:
        if kind == "rect":
            parts.append('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>'
                         % (*geometry, rgb(colour)))
        elif kind == "frame":
            left, top, width, height, t = geometry
            parts.append('<rect x="%g" y="%g" width="%g" height="%g" fill="none" '
                         'stroke="%s" stroke-width="%g"/>'
                         % (left + t / 2, top + t / 2, width - t, height - t, rgb(colour), t))
        elif kind == "circle":
            parts.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (*geometry, rgb(colour)))
        elif kind == "line":
            parts.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g"/>'
                         % (*geometry[:4], rgb(colour), geometry[4]))
        elif kind == "polygon":
            points = " ".join("%g,%g" % point for point in geometry)
            parts.append('<polygon points="%s" fill="%s"/>' % (points, rgb(colour)))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            'viewBox="0 0 32 32">\n  ' + "\n  ".join(parts) + "\n</svg>\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    pictures = {pixels: render(pixels) for pixels in PNG_SIZES}
    for pixels, rows in pictures.items():
        with open(os.path.join(here, "VorloFix-%d.png" % pixels), "wb") as f:
            f.write(png(rows))
    with open(os.path.join(here, "VorloFix.ico"), "wb") as f:
        f.write(ico(pictures[32]))
    with open(os.path.join(here, "VorloFix.svg"), "w", encoding="ascii") as f:
        f.write(svg())


if __name__ == "__main__":
    main()
