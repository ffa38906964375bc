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
bytes_python - "$suite/PRICES.TXT" <<'PY'
import datetime, sys
from qk_bytes import last_weekday_before_today
day = last_weekday_before_today()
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
mapfile -t dates < <(bytes_python -c '
from qk_bytes import new_history_dates
for date in new_history_dates(40):
    print(date.isoformat())')
# The import begins with the tenth day of the history.
beginning=$(date -d "${dates[9]}" +%m%d%y)

start_in_terminal QKMMENU2
add_daily_ibm

send e
wait_for "DATA ENTRY SCREEN - RELEASE 2.54"
wait_for "Press appropriate key for required function:"
set_first_average 3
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
latest_line=$(bytes_python - "${dates[@]:37:3}" <<'PY'
import datetime, sys
from qk_bytes import single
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

bytes_python - "$suite/DIBM.QKP" "${dates[@]}" <<'PY' || fail "the price history differs from the imported file"
import datetime, sys

from qk_bytes import check, day_number, le16, mbf_single, single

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
check("DIBM.QKP", open(sys.argv[1], "rb").read(), expected)
PY
echo "history import journey passed"
