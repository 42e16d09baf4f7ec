#!/usr/bin/env python3
"""Draws icon 128 and writes it as Ventrix.ico (32x32 and 16x16, 16 colours in
the standard palette, every pixel opaque). The desktop's icons are drawn from
ventrix.svg, the same picture.

The picture: a track climbing from a launch point over green hills into a blue
sky. Run it from anywhere; it writes next to itself. The results are committed.
"""
import os
import struct

# The standard 16-colour palette, in index order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, GREEN, NAVY, RED, YELLOW, BLUE, AQUA, WHITE = 0, 2, 4, 9, 11, 12, 14, 15


def draw(size):
    s = size / 32.0
    px = [[BLUE] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if y < size * 0.25:
                px[y][x] = AQUA if (x + y) % 7 else BLUE
            hill = size * 0.72 - (size * 0.12) * ((x / size - 0.3) ** 2 * 4 - 1) * -1
            if y >= hill:
                px[y][x] = GREEN
    # The track: a broken line from the launch point (lower left) up to the right.
    points = [(4, 26), (10, 20), (14, 22), (20, 12), (25, 14), (28, 5)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0)) * 2
        for i in range(steps + 1):
            x = round((x0 + (x1 - x0) * i / steps) * s)
            y = round((y0 + (y1 - y0) * i / steps) * s)
            for dx in range(max(1, size // 16)):
                if 0 <= x + dx < size and 0 <= y < size:
                    px[y][x + dx] = YELLOW
    # Launch: a red square with a white centre.
    lx, ly, r = round(4 * s), round(26 * s), max(1, round(2 * s))
    for y in range(ly - r, ly + r + 1):
        for x in range(lx - r, lx + r + 1):
            if 0 <= x < size and 0 <= y < size:
                px[y][x] = RED
    if size >= 32:
        px[ly][lx] = WHITE
    # A frame, so the icon reads on any background.
    for i in range(size):
        px[0][i] = px[size - 1][i] = px[i][0] = px[i][size - 1] = NAVY
    return px


def ico_image(px):
    size = len(px)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE)
    xor_row = size // 2
    xor_pad = (4 - xor_row % 4) % 4
    xor = b''
    for row in reversed(px):  # bottom-up
        xor += bytes((row[x] << 4) | row[x + 1] for x in range(0, size, 2)) + b'\0' * xor_pad
    and_row = (size + 31) // 32 * 4
    mask = b'\0' * and_row * size  # all clear: every pixel opaque
    return header + palette + xor + mask


def write_ico(path, images):
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for px in images:
        blob = ico_image(px)
        size = len(px)
        data += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    with open(path, 'wb') as f:
        f.write(data + b''.join(blobs))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    big, small = draw(32), draw(16)
    write_ico(os.path.join(here, 'Ventrix.ico'), [big, small])


if __name__ == '__main__':
    main()
