# An encoder of price history files, independent of the programs, for the journeys' byte checks:
# little-endian 16-bit integers, MBF singles, day numbers, the 32-byte header and slots.
import struct
import sys


def le16(value):
    return struct.pack("<h", value)


def mbf_single(value):
    # Microsoft Binary Format: 23-bit mantissa (implied leading 1) least significant byte
    # first, the sign in the top bit of byte 3, byte 4 the exponent biased by 129.
    if value == 0:
        return bytes(4)
    exponent = 0
    mantissa = float(abs(value))
    while mantissa >= 2:
        mantissa /= 2
        exponent += 1
    while mantissa < 1:
        mantissa *= 2
        exponent -= 1
    bits = round((mantissa - 1) * (1 << 23))
    sign = 0x800000 if value < 0 else 0
    return struct.pack("<I", bits | sign)[:3] + bytes([exponent + 129])


def day_number(date):
    return (date.year - 1920) * 1000 + date.timetuple().tm_yday


def header(slots, period, latest, averages=(0, 0, 0)):
    return (b"QKP2" + le16(32) + le16(slots) + le16(slots) + le16(period) + le16(latest) +
            b"".join(le16(a) for a in averages) + b"    " + bytes(8))


def slot(values):
    """The eight values of a slot: date as a datetime.date, then seven numbers."""
    date, *rest = values
    return mbf_single(day_number(date)) + b"".join(mbf_single(v) for v in rest)


def require_bytes(path, expected):
    """Exits with a message naming the first differing byte when the file is not `expected`."""
    actual = open(path, "rb").read()
    if actual == expected:
        return
    name = path.rsplit("/", 1)[-1]
    for at in range(min(len(actual), len(expected))):
        if actual[at] != expected[at]:
            print(f"{name} differs at byte {at + 1}", file=sys.stderr)
            break
    print(f"{name} has {len(actual)} bytes, expected {len(expected)}", file=sys.stderr)
    sys.exit(1)
