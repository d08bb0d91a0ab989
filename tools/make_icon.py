#!/usr/bin/env python3
"""Draws the game's launcher icon (a robot's head on a night-blue tile) as a PNG.

Standard library only, so the icon can be remade anywhere: tools/make_icon.py OUT.png [SIZE]
"""
import struct
import sys
import zlib


def box(px, py, x0, y0, x1, y1, r):
    """Signed distance to a rounded rectangle."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = (max(qx, 0) ** 2 + max(qy, 0) ** 2) ** 0.5
    return outside + min(max(qx, qy), 0) - r


def circle(px, py, cx, cy, r):
    return ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5 - r


def over(dst, src, a):
    return tuple(d * (1 - a) + s * a for d, s in zip(dst, src))


def cover(d, pixel):
    return min(max(0.5 - d / pixel, 0.0), 1.0)


def draw(size):
    u = size / 256.0
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            px, py = (x + 0.5) / u, (y + 0.5) / u
            p = 1.0 / u
            t = py / 256.0
            tile = (0.07 + 0.05 * t, 0.10 + 0.08 * t, 0.22 + 0.12 * t)
            alpha = cover(box(px, py, 8, 8, 248, 248, 44), p)
            c = tile
            # antenna and its light
            c = over(c, (0.75, 0.78, 0.84), cover(box(px, py, 122, 34, 134, 70, 3), p))
            c = over(c, (1.0, 0.62, 0.10), cover(circle(px, py, 128, 34, 14), p))
            # ear pieces, head, visor, eyes, jaw
            c = over(c, (0.55, 0.08, 0.08), cover(box(px, py, 34, 110, 62, 170, 8), p))
            c = over(c, (0.55, 0.08, 0.08), cover(box(px, py, 194, 110, 222, 170, 8), p))
            c = over(c, (0.86, 0.16, 0.14), cover(box(px, py, 52, 64, 204, 212, 30), p))
            c = over(c, (0.10, 0.12, 0.18), cover(box(px, py, 70, 100, 186, 150, 20), p))
            for ex in (102, 154):
                c = over(c, (1.0, 0.85, 0.15), cover(circle(px, py, ex, 125, 13), p))
            c = over(c, (0.80, 0.82, 0.88), cover(box(px, py, 84, 170, 172, 194, 8), p))
            for gx in (106, 128, 150):
                c = over(c, (0.35, 0.37, 0.44), cover(box(px, py, gx - 2, 170, gx + 2, 194, 1), p))
            row += bytes(int(round(min(max(v, 0.0), 1.0) * 255)) for v in c)
            row.append(int(round(alpha * 255)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: make_icon.py OUT.png [SIZE]")
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 256
    with open(sys.argv[1], "wb") as f:
        f.write(png(size, draw(size)))


if __name__ == "__main__":
    main()
