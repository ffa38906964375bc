#!/usr/bin/env bash
# The installed suite in a real terminal: a daily security with a new 40-day history is added in
# the stock select program, E starts the data entry program on it, M sets a 3-day first moving
# average, I hands over to the price update program's history import, which takes a beginning
# date, the item order MCV and a 20-year ASCII file, and the data entry screen comes back with
# the imported prices. The price history file is then checked byte by byte, the recomputed
# moving averages included.
source "$(dirname "$0")/lib.bash"

install_suite
# Twenty years of weekdays up to the last one before today: a quoted date, the close, the volume.
python3 - "$suite/PRICES.TXT" <<'PY'
import datetime, sys
day = datetime.date.today() - datetime.timedelta(days=1)
while day.weekday() >= 5:
    day -= datetime.timedelta(days=1)
first = day - datetime.timedelta(days=20 * 365 + 5)
lines = []
while first <= day:
    if first.weekday() < 5:
        n = first.toordinal()
        lines.append(f'"{first:%m/%d/%Y}",{40 + (n % 37) * 0.125:.3f},{100 + n % 900}')
    first += datetime.timedelta(days=1)
open(sys.argv[1], "w", newline="").write("\r\n".join(lines) + "\r\n")
PY
# The weekdays of the new history, oldest first, as the stock select program dates them.
mapfile -t dates < <(python3 -c '
import datetime
day = datetime.date.today() - datetime.timedelta(days=1)
dates = []
while len(dates) < 40:
    if day.weekday() < 5:
        dates.append(day)
    day -= datetime.timedelta(days=1)
for date in reversed(dates):
    print(date.isoformat())')
# The import begins with the tenth day of the history.
beginning=$(date -d "${dates[9]}" +%m%d%y)

start_in_terminal QKMMENU2
wait_for "MASTER MENU SCREEN"
send a
wait_for "Are you starting a new data disk"
send y
wait_for "Enter the name of the stock (or other security):"
send "INTL BUS MACHINES" Enter
wait_for "for None:"
send d
wait_for "What is the maximum number of days or weeks"
send 40 Enter
wait_for "Enter the symbol here:"
send ibm Enter
wait_for "Enter the exchange (NYSE, AMEX, OTC, etc.):"
send nyse Enter
wait_for "Enter the annual earnings per share"
send 2.5 Enter
wait_for "Enter the annual dividend or interest per unit:"
send 1.2 Enter
wait_for "Enter the LOWEST estimate first:"
send 40 Enter
wait_for "Enter the HIGHEST estimate next:"
send 60 Enter
wait_for "Enter the stop (or other) limit price:"
send 35.5 Enter
wait_for "   1/111 full"

send e
wait_for "DATA ENTRY SCREEN - RELEASE 2.54"
wait_for "Press appropriate key for required function:"
send m
wait_for "Enter the  FIRST moving average period:"
send 3 Enter
wait_for "Enter the  LAST  moving average period:"
send Enter
wait_for "Are these moving averages to be permanent"
send y
wait_for "Press appropriate key for required function:"
send i
wait_for "IMPORT DAILY HISTORICAL PRICE/VOLUME DATA FOR IBM"
wait_for "Enter the beginning date for data to be imported:"
send "$beginning" Enter
wait_for "Specify the order in which data items appear on each input record:"
send mcv Enter
wait_for "Enter the name of the ASCII input file:"
send PRICES.TXT Enter
wait_for "records imported."
expect_row 25 "31 records imported."
send Enter
wait_for "DATA ENTRY SCREEN - RELEASE 2.54"
wait_for "Press appropriate key for required function:"
latest_line=$(python3 - "${dates[@]:37:3}" <<'PY'
import datetime, struct, sys
def single(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]
days = [datetime.date.fromisoformat(d) for d in sys.argv[1:]]
closes = [single(40 + (d.toordinal() % 37) * 0.125) for d in days]
average = single(single(single(closes[0] + closes[1]) + closes[2]) / 3)
last = days[-1]
c = closes[-1]
print(f"       {last:%m-%d-%y}{100 + last.toordinal() % 900:8d}{c:10.3f}{c:10.3f}{c:10.3f}{average:10.3f}")
PY
)
expect_row 17 "$latest_line"
send x
wait_for "STOCK SELECT SCREEN"
send q
wait_for "EXITED:0"

python3 - "$suite/DIBM.QKP" "${dates[@]}" <<'PY' || fail "the price history differs from the imported file"
import datetime, struct, sys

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
    return struct.unpack("<f", struct.pack("<f", value))[0]

def day_number(date):
    return (date.year - 1920) * 1000 + date.timetuple().tm_yday

dates = [datetime.date.fromisoformat(d) for d in sys.argv[2:]]
slots = []
window = []
total = single(0)
for index, date in enumerate(dates):
    if index < 9:
        # Before the beginning date: the slot stays as created.
        slots.append(mbf_single(day_number(date)) + bytes(28))
        continue
    n = date.toordinal()
    close = single(40 + (n % 37) * 0.125)
    volume = 100 + n % 900
    # The three-day average as a sliding sum over the closes since the empty slots.
    total = single(total + close)
    window.append(close)
    if len(window) > 3:
        total = single(total - window.pop(0))
    average = single(total / 3) if len(window) == 3 else 0
    slots.append(b"".join(mbf_single(v) for v in (day_number(date), volume, close, close, close, average, 0, 0)))

expected = (b"QKP2" + le16(32) + le16(40) + le16(40) + le16(1) + le16(40) + le16(3) + le16(0) + le16(0) +
            b"    " + bytes(8)) + b"".join(slots)
history = open(sys.argv[1], "rb").read()
if history != expected:
    for at in range(min(len(history), len(expected))):
        if history[at] != expected[at]:
            print(f"DIBM.QKP differs at byte {at + 1} (slot {at // 32})", file=sys.stderr)
            break
    print(f"DIBM.QKP has {len(history)} bytes, expected {len(expected)}", file=sys.stderr)
    sys.exit(1)
PY
echo "history import journey passed"
