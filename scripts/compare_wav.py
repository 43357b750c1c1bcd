#!/usr/bin/env python3
"""Compares two WAV files sample for sample: compare_wav.py A.wav B.wav [--max-diff X]

Reads PCM (16/24/32-bit) and float (32/64-bit) WAV, the extensible format too.
Prints the number of samples that differ and the largest difference; exits 1
when the channel counts or lengths differ or a difference exceeds X (default 0:
identical samples required).
"""
import struct
import sys


def read_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file")
    at, fmt, samples = 12, None, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        body = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            code, channels, rate = struct.unpack_from("<HHI", body, 0)
            bits = struct.unpack_from("<H", body, 14)[0]
            if code == 0xFFFE:
                code = struct.unpack_from("<H", body, 24)[0]
            fmt = (code, channels, rate, bits)
        elif tag == b"data":
            samples = body
        at += 8 + size + (size & 1)
    if fmt is None or samples is None:
        sys.exit(f"{path}: no fmt or data chunk")
    code, channels, rate, bits = fmt
    width = bits // 8
    count = len(samples) // width
    if code == 3:
        values = struct.unpack_from("<%d%s" % (count, "f" if bits == 32 else "d"), samples)
    elif code == 1 and bits in (16, 32):
        scale = float(1 << (bits - 1))
        values = [v / scale for v in
                  struct.unpack_from("<%d%s" % (count, "h" if bits == 16 else "i"), samples)]
    elif code == 1 and bits == 24:
        values = [int.from_bytes(samples[i:i + 3], "little", signed=True) / 8388608.0
                  for i in range(0, count * 3, 3)]
    else:
        sys.exit(f"{path}: unsupported format {code}/{bits}")
    return channels, rate, values


def main():
    args = sys.argv[1:]
    max_diff = 0.0
    if "--max-diff" in args:
        i = args.index("--max-diff")
        max_diff = float(args[i + 1])
        del args[i:i + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    a, b = read_wav(args[0]), read_wav(args[1])
    if a[0] != b[0] or a[1] != b[1] or len(a[2]) != len(b[2]):
        print(f"shape differs: {a[0]} ch {a[1]} Hz {len(a[2])} samples "
              f"vs {b[0]} ch {b[1]} Hz {len(b[2])} samples")
        return 1
    diffs = [abs(x - y) for x, y in zip(a[2], b[2]) if x != y]
    largest = max(diffs) if diffs else 0.0
    print(f"{len(a[2])} samples, {len(diffs)} differ, largest difference {largest:.3g}")
    return 0 if largest <= max_diff else 1


if __name__ == "__main__":
    sys.exit(main())
