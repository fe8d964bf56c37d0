#!/usr/bin/env python3
"""Counts the rows and columns of a PNG that are wholly black (0, 0, 0), the mark
of an editor area that was never painted. Prints one line per picture:

    FILE: R black rows, C black columns

and exits 1 when any picture has a black row or column, 2 when one cannot be read.
Reads 8-bit, non-interlaced greyscale, RGB and RGBA pictures (what JUCE writes)
with the standard library only.

    scripts/black-strips.py FILE.png [FILE.png ...]
"""
import struct
import sys
import zlib

CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}  # PNG colour type -> samples per pixel


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, header, idat = 8, None, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        raise ValueError("unsupported PNG (depth %d, colour type %d, interlace %d)" % (depth, colour, interlace))
    bpp = CHANNELS[colour]
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    if len(raw) < height * (stride + 1):
        raise ValueError("truncated image data")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = previous[i]
                c = previous[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + predictor) & 0xFF
        elif kind != 0:
            raise ValueError("bad filter type %d in row %d" % (kind, y))
        rows.append(line)
        previous = line
    return width, height, bpp, rows


def black_strips(width, height, bpp, rows):
    colour = 1 if bpp <= 2 else 3  # the samples that carry colour, not alpha
    black_pixel = [[all(row[x * bpp + c] == 0 for c in range(colour)) for x in range(width)] for row in rows]
    black_rows = sum(1 for line in black_pixel if all(line))
    black_columns = sum(1 for x in range(width) if all(black_pixel[y][x] for y in range(height)))
    return black_rows, black_columns


def main(paths):
    if not paths:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    status = 0
    for path in paths:
        try:
            r, c = black_strips(*read_png(path))
        except (OSError, ValueError, zlib.error) as e:
            print("%s: cannot read: %s" % (path, e), file=sys.stderr)
            return 2
        print("%s: %d black rows, %d black columns" % (path, r, c))
        if r or c:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
