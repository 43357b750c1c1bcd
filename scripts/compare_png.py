#!/usr/bin/env python3
"""Compares two PNG images of the same size pixel by pixel:
compare_png.py A.png B.png [--tolerance T] [--max-share S] [--max-mean M]

A pixel differs when one of its channels (red, green, blue, alpha) differs by
more than T (default 0). Prints the share of differing pixels, the mean
difference per channel and the largest; exits 1 when the sizes differ, the
share exceeds S (default 0) or the mean exceeds M (default 0). Reads 8-bit
RGB and RGBA PNG (no interlacing), with no library beyond Python's own.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        size, tag = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + size]
        if tag == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
        at += 12 + size
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        sys.exit(f"{path}: only 8-bit RGB/RGBA PNG without interlacing")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 255
        rows.append(line if channels == 4 else
                    bytearray(b for j in range(width) for b in (*line[3 * j:3 * j + 3], 255)))
        previous = line
    return width, height, rows


def main():
    args = sys.argv[1:]
    options = {"--tolerance": 0.0, "--max-share": 0.0, "--max-mean": 0.0}
    for name in list(options):
        if name in args:
            i = args.index(name)
            options[name] = float(args[i + 1])
            del args[i:i + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    a, b = read_png(args[0]), read_png(args[1])
    if a[:2] != b[:2]:
        print(f"size differs: {a[0]}x{a[1]} vs {b[0]}x{b[1]}")
        return 1
    width, height = a[:2]
    differing, total, largest = 0, 0, 0
    for row_a, row_b in zip(a[2], b[2]):
        for x in range(width):
            d = max(abs(row_a[4 * x + c] - row_b[4 * x + c]) for c in range(4))
            total += sum(abs(row_a[4 * x + c] - row_b[4 * x + c]) for c in range(4))
            largest = max(largest, d)
            if d > options["--tolerance"]:
                differing += 1
    share = differing / (width * height)
    mean = total / (width * height * 4)
    print(f"{width}x{height}: {100 * share:.2f}% of pixels differ by more than "
          f"{options['--tolerance']:g}, mean difference {mean:.3f}, largest {largest}")
    return 0 if share <= options["--max-share"] and mean <= options["--max-mean"] else 1


if __name__ == "__main__":
    sys.exit(main())
