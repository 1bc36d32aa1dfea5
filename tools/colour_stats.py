"""Colour statistics of screenshots: how many distinct colours a picture shows in 6-bit bins
(64 levels per channel) and the entropy of those bins in bits. A flat-shaded world stays under
about 2,000 bins; light, shadow and texture push it well past that.

    python3 tools/colour_stats.py docs/shot.png ...
"""
import math
import struct
import sys
import zlib
from collections import Counter


def read_png(path):
    """Width, height and the RGB(A) rows of an 8-bit truecolour PNG (what the game writes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB and RGBA pictures are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def stats(path):
    width, height, channels, rows = read_png(path)
    bins = Counter()
    for row in rows:
        for x in range(0, width * channels, channels):
            bins[(row[x] >> 2, row[x + 1] >> 2, row[x + 2] >> 2)] += 1
    total = width * height
    entropy = -sum(n / total * math.log2(n / total) for n in bins.values())
    return len(bins), entropy


def main():
    for path in sys.argv[1:]:
        count, entropy = stats(path)
        print(f"{path}: bins={count} entropy={entropy:.2f}")


if __name__ == "__main__":
    main()
