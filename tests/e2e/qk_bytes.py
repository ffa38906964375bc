# The bytes of the suite's data files as the journeys check them: little-endian integers,
# Microsoft Binary Format singles, day numbers, price history headers and slots, and the
# weekdays a new history is dated with.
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
    """The value rounded to a single-precision float."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def day_number(date):
    return (date.year - 1920) * 1000 + date.timetuple().tm_yday


def history_header(slots, period, latest, averages=(0, 0, 0)):
    """The 32-byte header of a price history file: `slots` used and allotted, the period, the
    latest slot and the three moving-average periods."""
    return (b"QKP2" + le16(32) + le16(slots) + le16(slots) + le16(period) + le16(latest) +
            b"".join(le16(a) for a in averages) + b"    " + bytes(8))


def history_slot(values):
    """The eight values of a slot: the date as a datetime.date, then seven numbers."""
    date, *rest = values
    return mbf_single(day_number(date)) + b"".join(mbf_single(v) for v in rest)


def last_weekday_before_today():
    day = datetime.date.today() - datetime.timedelta(days=1)
    while day.weekday() >= 5:
        day -= datetime.timedelta(days=1)
    return day


def new_history_dates(count):
    """The dates of a new daily history of `count` slots, oldest first."""
    day = last_weekday_before_today()
    dates = []
    while len(dates) < count:
        if day.weekday() < 5:
            dates.append(day)
        day -= datetime.timedelta(days=1)
    return list(reversed(dates))


def write_rising_history(path, count=40):
    """Writes a daily price history of `count` new dates to `path`: the lows climb from 100, a
    bar 5 high each day, the last one reaching 150; the volume grows from 500. Returns the
    dates."""
    dates = new_history_dates(count)
    slots = []
    for i, date in enumerate(dates):
        low = 100 + i
        high = 150 if i == len(dates) - 1 else low + 5
        slots.append(history_slot((date, 500 + 37 * i, high, low, (low + high) / 2, 0, 0, 0)))
    with open(path, "wb") as history:
        history.write(history_header(count, 1, count) + b"".join(slots))
    return dates


def check(name, actual, wanted):
    """Ends the check with a failure that names the first differing byte of file `name`."""
    if actual == wanted:
        return
    for at in range(min(len(actual), len(wanted))):
        if actual[at] != wanted[at]:
            print(f"{name} differs at byte {at + 1}", file=sys.stderr)
            break
    print(f"{name} has {len(actual)} bytes, expected {len(wanted)}", file=sys.stderr)
    sys.exit(1)
