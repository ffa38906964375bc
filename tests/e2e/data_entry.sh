#!/usr/bin/env bash
# The installed suite in a real terminal: a daily security with a new history is added in the
# stock select program, E starts the data entry program on it, M sets a 3-day first moving
# average, U enters three days of prices, X goes back to the stock select screen, and the price
# history file is checked byte by byte, the moving average of the third day included.
source "$(dirname "$0")/lib.bash"

install_suite
start_in_terminal QKMMENU2
add_daily_ibm

send e
wait_for "DATA ENTRY SCREEN - RELEASE 2.54"
wait_for "Press appropriate key for required function:"
set_first_average 3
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
third_day=$(bytes_python -c '
import datetime
from qk_bytes import last_weekday_before_today
day = last_weekday_before_today()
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

bytes_python - "$suite/DIBM.QKP" <<'PY' || fail "the price history differs from what was entered"
import datetime, sys

from qk_bytes import check, day_number, le16, mbf_single, new_history_dates, single

def weekday_after(day):
    day += datetime.timedelta(days=1)
    while day.weekday() >= 5:
        day += datetime.timedelta(days=1)
    return day

# The file as created: 40 weekdays up to the last one before today.
dates = new_history_dates(40)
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
check("DIBM.QKP", open(sys.argv[1], "rb").read(), expected)
PY
echo "data entry journey passed"
