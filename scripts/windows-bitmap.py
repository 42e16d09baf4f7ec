#!/usr/bin/env python3
"""Makes the picture of the installer's welcome and finish pages: the
application icon, as rsvg-convert renders it from app/res/ventrix.svg, near
the top of a white page of the size those pages show (164 by 314 pixels), as
the 24-bit BMP that NSIS takes. The Windows build runs it
(packaging/windows/CMakeLists.txt).

    windows-bitmap.py ICON_PNG OUT.bmp
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from importlib import import_module

read_png_rgba = import_module("windows-icon").read_png_rgba

WIDTH, HEIGHT, TOP = 164, 314, 40
PAGE = (255, 255, 255)


def main(icon_png, out):
    icon_w, icon_h, icon = read_png_rgba(icon_png)
    left = (WIDTH - icon_w) // 2
    stride = (WIDTH * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(HEIGHT)):  # bottom-up
        row = bytearray()
        for x in range(WIDTH):
            colour = PAGE
            iy, ix = y - TOP, x - left
            if 0 <= iy < icon_h and 0 <= ix < icon_w:
                r, g, b, a = icon[iy][ix * 4:ix * 4 + 4]
                colour = tuple((c * a + p * (255 - a)) // 255 for c, p in zip((r, g, b), PAGE))
            row += bytes((colour[2], colour[1], colour[0]))
        pixels += row + bytes(stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(out, "wb") as file:
        file.write(header + info + pixels)


if __name__ == "__main__":
    main(*sys.argv[1:3])
