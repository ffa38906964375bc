"""The suite's file formats written independently of the programs, for the journeys' checks:
16-bit integers, Microsoft Binary Format singles, day numbers and weekdays."""
import datetime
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


def single(value):
    """The value as a 4-byte float holds it."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def day_number(date):
    return (date.year - 1920) * 1000 + date.timetuple().tm_yday


def last_weekday_before_today():
    day = datetime.date.today() - datetime.timedelta(days=1)
    while day.weekday() >= 5:
        day -= datetime.timedelta(days=1)
    return day


def weekday_after(day):
    day += datetime.timedelta(days=1)
    while day.weekday() >= 5:
        day += datetime.timedelta(days=1)
    return day


def weekdays_up_to(last, count):
    """`count` weekdays ending with `last`, oldest first."""
    dates = []
    day = last
    while len(dates) < count:
        if day.weekday() < 5:
            dates.append(day)
        day -= datetime.timedelta(days=1)
    return list(reversed(dates))


def check(name, actual, wanted):
    """Exits with the first differing byte when the file is not as wanted."""
    if actual == wanted:
        return
    for at in range(min(len(actual), len(wanted))):
        if actual[at] != wanted[at]:
            print(f"{name} differs at byte {at + 1}", file=sys.stderr)
            break
    print(f"{name} has {len(actual)} bytes, expected {len(wanted)}", file=sys.stderr)
    sys.exit(1)
