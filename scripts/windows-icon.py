#!/usr/bin/env python3
"""Makes the Windows program icon: icon 128's own 32 and 16 pixel images,
byte for byte, then 48 pixels (32-bit colour with alpha, as a DIB) and 256
pixels (PNG-compressed, as Windows stores that size) from the PNGs that
rsvg-convert renders from the same SVG as the desktop's icons. The Windows
build runs it (cmake/Windows.cmake).

    windows-icon.py ICON_128.ico PNG_48 PNG_256 OUT.ico
"""
import struct
import sys
import zlib


def read_png_rgba(path):
    """The pixels, as RGBA rows, of an 8-bit RGB or RGBA non-interlaced PNG
    (what rsvg-convert writes)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, f"{path}: not 8-bit RGB(A)"
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        previous = line
        if bpp == 3:
            line = b"".join(bytes(line[x:x + 3]) + b"\xff" for x in range(0, stride, 3))
        rows.append(bytes(line))
    return width, height, rows


def dib_image(width, height, rows):
    """A 32-bit BGRA DIB with its AND mask (set where a pixel is transparent)."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask_stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):  # bottom-up
        bits = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = row[x * 4:x * 4 + 4]
            pixels += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def main(icon_128, png_48, png_256, out):
    ico = open(icon_128, "rb").read()
    _, kind, count = struct.unpack("<HHH", ico[:6])
    assert kind == 1, icon_128
    entries = []
    for i in range(count):
        fields = struct.unpack("<BBBBHHII", ico[6 + 16 * i:22 + 16 * i])
        size, offset = fields[6], fields[7]
        entries.append((fields[:6], ico[offset:offset + size]))
    w, h, rows = read_png_rgba(png_48)
    entries.append(((w, h, 0, 0, 1, 32), dib_image(w, h, rows)))
    entries.append(((0, 0, 0, 0, 1, 32), open(png_256, "rb").read()))  # 0 stands for 256

    offset = 6 + 16 * len(entries)
    directory, images = b"", b""
    for fields, image in entries:
        directory += struct.pack("<BBBBHHII", *fields, len(image), offset)
        images += image
        offset += len(image)
    open(out, "wb").write(struct.pack("<HHH", 0, 1, len(entries)) + directory + images)


if __name__ == "__main__":
    main(*sys.argv[1:5])
