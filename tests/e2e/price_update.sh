#!/usr/bin/env bash
# The installed suite in a real terminal: a daily security with a new 40-day history is added in
# the stock select program, X goes back to the master menu, D starts the price update program
# for the daily securities, U with Enter takes today as the update date, and the price history
# file is checked byte by byte: with no price typed the row is a holiday, so the last weekday on
# or before today holds close -1. X then leaves at once, since nothing is left unwritten.
source "$(dirname "$0")/lib.bash"

install_suite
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
send Enter
wait_for "Enter the annual dividend or interest per unit:"
send Enter
wait_for "Enter the LOWEST estimate first:"
send Enter
wait_for "Enter the HIGHEST estimate next:"
send Enter
wait_for "Enter the stop (or other) limit price:"
send Enter
wait_for "   1/111 full"
send x
wait_for "MASTER MENU SCREEN"

send d
wait_for "TRANSLATE CURRENT VOLUME/PRICES FOR SECURITIES TRACKED  DAILY"
wait_for "Press appropriate key for required function:"
expect_row 5 " IBM     holiday"
send u
wait_for "Enter the date for which current prices are to be updated:"
today=$(date +%m-%d-%y)
wait_for "use the current DOS system date, which is $today)."
send Enter
wait_for "Updating of the price history files is about to begin."
wait_for "Press Enter to continue, or Esc to cancel."
send Enter
wait_for "Press appropriate key for required function:"
send x
wait_for "MASTER MENU SCREEN"
send q
wait_for "EXITED:0"

python3 - "$suite/DIBM.QKP" <<'PY' || fail "the price history differs from what U should have written"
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

def day_number(date):
    return (date.year - 1920) * 1000 + date.timetuple().tm_yday

def slot(date, close):
    return b"".join(mbf_single(v) for v in (day_number(date), 0, 0, 0, close, 0, 0, 0))

today = datetime.date.today()
# The file as created: 40 weekdays up to the last one before today.
day = today - datetime.timedelta(days=1)
dates = []
while len(dates) < 40:
    if day.weekday() < 5:
        dates.append(day)
    day -= datetime.timedelta(days=1)
dates.reverse()
slots = [slot(date, 0) for date in dates]

# The update date is today; its slot is the last weekday on or before it. On a weekday that is a
# new slot in the place of the oldest (slot 1); at a weekend it is the latest slot as created.
target = today
while target.weekday() >= 5:
    target -= datetime.timedelta(days=1)
if target > dates[-1]:
    latest = 1
    slots[0] = slot(target, -1)
else:
    latest = 40
    slots[39] = slot(dates[39], -1)

expected = (b"QKP2" + le16(32) + le16(40) + le16(40) + le16(1) + le16(latest) + le16(0) * 3 +
            b"    " + bytes(8)) + b"".join(slots)
history = open(sys.argv[1], "rb").read()
if history != expected:
    for at in range(min(len(history), len(expected))):
        if history[at] != expected[at]:
            print(f"DIBM.QKP differs at byte {at + 1}", file=sys.stderr)
            break
    print(f"DIBM.QKP has {len(history)} bytes, expected {len(expected)}", file=sys.stderr)
    sys.exit(1)
PY
echo "price update journey passed"
