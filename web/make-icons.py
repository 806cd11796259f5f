#!/usr/bin/env python3
"""Draws the page's icons: the cat's head on the page's dark ground, as PNG files.

make-icons.py OUTDIR writes favicon-32.png, apple-touch-icon.png (180), icon-192.png,
icon-512.png and icon-maskable-512.png (the head inside the inner 80 %, the ground to the edges,
as a home screen's mask wants). Only the standard library: the shapes are few and simple.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

GROUND = (0x1C, 0x1A, 0x24)
FUR = (0xFF, 0xB3, 0x47)
INNER_EAR = (0xF2, 0x8C, 0x6B)
DARK = (0x3A, 0x2A, 0x22)
NOSE = (0xE8, 0x6A, 0x7A)


def rounded_square(x, y, radius):
    # Inside a unit square with corners rounded by `radius`.
    dx = max(abs(x - 0.5) - (0.5 - radius), 0.0)
    dy = max(abs(y - 0.5) - (0.5 - radius), 0.0)
    return abs(x - 0.5) <= 0.5 and abs(y - 0.5) <= 0.5 and dx * dx + dy * dy <= radius * radius


def in_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1, d2, d3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def in_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def colour_at(x, y, maskable):
    """The colour at (x, y) in the unit square (y down), or None outside the icon."""
    if maskable:
        # The safe zone of a maskable icon is the inner circle of 80 % diameter.
        x, y = (x - 0.5) / 0.8 + 0.5, (y - 0.5) / 0.8 + 0.5
    elif not rounded_square(x, y, 0.2):
        return None
    ears = (((0.22, 0.46), (0.27, 0.14), (0.47, 0.30)), ((0.78, 0.46), (0.73, 0.14), (0.53, 0.30)))
    inner = (((0.27, 0.40), (0.29, 0.22), (0.41, 0.32)), ((0.73, 0.40), (0.71, 0.22), (0.59, 0.32)))
    for tri in inner:
        if in_triangle(x, y, *tri):
            return INNER_EAR
    head = in_ellipse(x, y, 0.5, 0.58, 0.32, 0.28)
    if not head and any(in_triangle(x, y, *tri) for tri in ears):
        return FUR
    if head:
        for cx in (0.38, 0.62):
            if in_ellipse(x, y, cx, 0.55, 0.045, 0.07):
                return DARK
        if in_triangle(x, y, (0.46, 0.65), (0.54, 0.65), (0.5, 0.70)):
            return NOSE
        return FUR
    return GROUND


def draw(size, maskable):
    samples = 3  # per side of a pixel, for smooth edges
    rows = []
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size,
                                  maskable)
                    if c is not None:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            n = samples * samples
            if a:
                row += bytes((r // a, g // a, b // a, 255 * a // n))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
            chunk(b"IEND", b""))


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, size, maskable in (("favicon-32.png", 32, False), ("apple-touch-icon.png", 180, True),
                                 ("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True)):
        (out / name).write_bytes(png(size, draw(size, maskable)))


if __name__ == "__main__":
    main()
