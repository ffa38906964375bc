#!/usr/bin/env bash
# The installed suite in a real terminal: a daily security with a new history is added in the
# stock select program, E starts the data entry program on it, M sets a 3-day first moving
# average, U enters three days of prices, X goes back to the stock select screen, and the price
# history file is checked byte by byte, the moving average of the third day included.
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
for prices in "1500 126 124_3/4 125_1/8" "1200 127 125 126.5" "900 128 126 127"; do
  read -r volume high low close <<<"$prices"
  send u
  wait_for "Is this a holiday"
  send n
  wait_for "Sales volume (100's)?"
  send "$volume" Enter
  wait_for "High or ask price?"
  send "$high" Enter
  wait_for "Low or bid price?"
  send "${low//_/ }" Enter
  wait_for "Closing price?"
  send "${close//_/ }" Enter
  wait_for "Press appropriate key for required function:"
done
# The third new day: three weekdays after the last one before today.
third_day=$(python3 -c '
import datetime
day = datetime.date.today() - datetime.timedelta(days=1)
while day.weekday() >= 5:
    day -= datetime.timedelta(days=1)
for _ in range(3):
    day += datetime.timedelta(days=1)
    while day.weekday() >= 5:
        day += datetime.timedelta(days=1)
print(day.strftime("%m-%d-%y"))')
expect_row 17 "       $third_day     900   128.000   126.000   127.000   126.208"
send x
wait_for "STOCK SELECT SCREEN"
send q
wait_for "EXITED:0"

python3 - "$suite/DIBM.QKP" <<'PY' || fail "the price history differs from what was entered"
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

def weekday_after(day):
    day += datetime.timedelta(days=1)
    while day.weekday() >= 5:
        day += datetime.timedelta(days=1)
    return day

# The file as created: 40 weekdays up to the last one before today.
day = datetime.date.today() - datetime.timedelta(days=1)
while day.weekday() >= 5:
    day -= datetime.timedelta(days=1)
dates = []
while len(dates) < 40:
    if day.weekday() < 5:
        dates.append(day)
    day -= datetime.timedelta(days=1)
dates.reverse()
slots = [mbf_single(day_number(date)) + bytes(28) for date in dates]

# Three new days reuse slots 1 to 3; the third gets the mean of the three closes.
closes = [single(125.125), single(126.5), single(127.0)]
entered = [(1500, 126, 124.75, 125.125), (1200, 127, 125, 126.5), (900, 128, 126, 127)]
day = dates[-1]
for slot, (volume, high, low, close) in enumerate(entered):
    day = weekday_after(day)
    average = single(single(single(closes[0] + closes[1]) + closes[2]) / 3) if slot == 2 else 0
    slots[slot] = b"".join(mbf_single(v) for v in (day_number(day), volume, high, low, close, average, 0, 0))

expected = (b"QKP2" + le16(32) + le16(40) + le16(40) + le16(1) + le16(3) + le16(3) + le16(0) + le16(0) +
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
echo "data entry journey passed"
