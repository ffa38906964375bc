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

PYTHONPATH="$(dirname "$0")" python3 - "$suite/DIBM.QKP" <<'PY' || fail "the price history differs from what U should have written"
import datetime, sys
from history_bytes import header, require_bytes, slot

today = datetime.date.today()
# The file as created: 40 weekdays up to the last one before today.
day = today - datetime.timedelta(days=1)
dates = []
while len(dates) < 40:
    if day.weekday() < 5:
        dates.append(day)
    day -= datetime.timedelta(days=1)
dates.reverse()
slots = [slot((date, 0, 0, 0, 0, 0, 0, 0)) for date in dates]

# The update date is today; its slot is the last weekday on or before it. On a weekday that is a
# new slot in the place of the oldest (slot 1); at a weekend it is the latest slot as created.
target = today
while target.weekday() >= 5:
    target -= datetime.timedelta(days=1)
holiday = (target, 0, 0, 0, -1, 0, 0, 0)
if target > dates[-1]:
    latest = 1
    slots[0] = slot(holiday)
else:
    latest = 40
    slots[39] = slot(holiday)

require_bytes(sys.argv[1], header(40, 1, latest) + b"".join(slots))
PY
echo "price update journey passed"
