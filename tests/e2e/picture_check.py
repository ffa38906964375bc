#!/usr/bin/env python3
"""Compares a window captured with xwd with a PNG of the picture it should show.

  picture_check.py shows CAPTURE.xwd PICTURE.png ROWS
      exit 0 when the capture shows the picture's top ROWS pixel rows somewhere near its top
      left (within 32 pixels), every pixel within 3 of each colour channel (sixel colours are
      whole percentages)
  picture_check.py gone CAPTURE.xwd PICTURE.png ROWS X Y
      exit 0 when the picture is no longer there at (X, Y): fewer than 10% of its pixels that
      differ from its most common colour are still shown (a text screen drawn over it shares
      a few by chance: white text where the chart had white lines)

The PNG reader takes what the suite writes (8-bit or smaller palette pictures, no interlace);
the XWD reader takes 24- and 32-bit true-colour captures.
"""
import struct
import sys
import zlib

TOLERANCE = 3


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, palette = 8, b"", []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert colour_type == 3 and interlace == 0, "not a plain palette PNG"
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - 1] if i else 0
            up = previous[i]
            up_left = previous[i - 1] if i else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 255
        previous = line
        per_byte = 8 // depth
        indices = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                   for x in range(width)]
        rows.append([palette[i] for i in indices])
    return width, height, rows


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    assert bits_per_pixel in (24, 32), "not a true-colour capture"
    at = header_size + colours * 12
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    rows = []
    for y in range(height):
        line = data[at + y * bytes_per_line:at + y * bytes_per_line + width * step]
        row = []
        for x in range(width):
            value = int.from_bytes(line[x * step:x * step + step], order)
            row.append(tuple((value & mask) >> shift for mask, shift in zip(masks, shifts)))
        rows.append(row)
    return width, height, rows


def close(a, b):
    return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))


def mismatches(capture, picture, rows, x0, y0, limit):
    width = len(picture[0])
    count = 0
    for y in range(rows):
        shown, wanted = capture[y0 + y], picture[y]
        for x in range(width):
            if not close(shown[x0 + x], wanted[x]):
                count += 1
                if count > limit:
                    return count
    return count


def shows(capture_path, picture_path, rows):
    _, _, capture = read_xwd(capture_path)
    _, _, picture = read_png(picture_path)
    for y0 in range(0, 33):
        for x0 in range(0, 33):
            # A quick look at one row first; the whole picture only where it matches.
            if mismatches(capture, picture, 1, x0, y0, 0) == 0 and \
               mismatches(capture, picture, rows, x0, y0, 0) == 0:
                print(f"{x0} {y0}")
                return 0
    print("the capture does not show the picture", file=sys.stderr)
    return 1


def gone(capture_path, picture_path, rows, x0, y0):
    _, _, capture = read_xwd(capture_path)
    _, _, picture = read_png(picture_path)
    counts = {}
    for row in picture[:rows]:
        for colour in row:
            counts[colour] = counts.get(colour, 0) + 1
    common = max(counts, key=counts.get)
    marked = kept = 0
    for y in range(rows):
        for x, colour in enumerate(picture[y]):
            if colour != common:
                marked += 1
                kept += close(capture[y0 + y][x0 + x], colour)
    print(f"{kept} of {marked} picture pixels still shown")
    return 0 if kept * 10 < marked else 1


if __name__ == "__main__":
    action = sys.argv[1]
    if action == "shows":
        sys.exit(shows(sys.argv[2], sys.argv[3], int(sys.argv[4])))
    sys.exit(gone(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])))
