#!/usr/bin/env bash
# The installed suite in a real terminal: two daily securities with new 40-day histories are
# added in the stock select program, D in the master menu starts the price update program for
# the daily securities, M takes typed prices for both rows, U with Enter takes today as the
# update date, and both price history files are checked byte by byte. Then I reads a small
# current-price file written under a lower-case host name and typed in capitals, U writes again
# on the same date, and both files are checked once more.
source "$(dirname "$0")/lib.bash"

install_suite
start_in_terminal QKMMENU2
add_daily_ibm
send a
wait_for "Enter the name of the stock (or other security):"
send "DIGITAL EQUIPMENT" Enter
wait_for "for None:"
send d
wait_for "What is the maximum number of days or weeks"
send 40 Enter
wait_for "Enter the symbol here:"
send dec Enter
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
wait_for "   2/111 full"
send x
wait_for "MASTER MENU SCREEN"

send d
wait_for "TRANSLATE CURRENT VOLUME/PRICES FOR SECURITIES TRACKED  DAILY"
wait_for "Press appropriate key for required function:"
expect_row 5 " DEC     holiday"
expect_row 6 " IBM     holiday"

# One row of M: volume, high, low, close and the previous close.
type_row() {
  local answer prompt prompts=("Sales volume (100's)?" "High or ask price?" "Low or bid price?" "Closing price?"
                               "Previous closing price?")
  for answer in "$@"; do
    prompt=${prompts[0]}
    prompts=("${prompts[@]:1}")
    wait_for "$prompt"
    send "$answer" Enter
  done
}
send m
type_row 120 21.5 20.25 21 20.5
type_row 35 125.75 123 124.5 124
wait_for "Press appropriate key for required function:"

# U with Enter for today, Enter at the diskette prompt; back at the commands when every file is
# written.
update_today() {
  send u
  wait_for "Enter the date for which current prices are to be updated:"
  wait_for "use the current DOS system date, which is $(date +%m-%d-%y))."
  send Enter
  wait_for "Updating of the price history files is about to begin."
  wait_for "Press Enter to continue, or Esc to cancel."
  send Enter
  wait_for "Press appropriate key for required function:"
  wait_for "2 histories updated."
}
update_today

# Both files: 40 empty weekdays up to the last one before today as created, then the update
# date's slot with the prices; each argument is TICKER=volume,high,low,close.
check_histories() {
  bytes_python - "$suite" "$@" <<'PY' || fail "a price history differs from what U should have written"
import datetime, sys
from qk_bytes import check, history_header, history_slot, new_history_dates

folder = sys.argv[1]
for item in sys.argv[2:]:
    ticker, values = item.split("=")
    volume, high, low, close = (float(v) for v in values.split(","))
    dates = new_history_dates(40)
    slots = [history_slot((date, 0, 0, 0, 0, 0, 0, 0)) for date in dates]
    # The update date's slot: today, or the Friday before when today is a weekend. A weekday
    # after the latest slot takes the place of the oldest (slot 1); a weekend date is the latest
    # slot as created.
    target = datetime.date.today()
    while target.weekday() >= 5:
        target -= datetime.timedelta(days=1)
    filled = history_slot((target, volume, high, low, close, 0, 0, 0))
    latest = 1 if target > dates[-1] else 40
    slots[latest - 1] = filled
    path = f"{folder}/D{ticker}.QKP"
    check(path, open(path, "rb").read(), history_header(40, 1, latest) + b"".join(slots))
PY
}
check_histories "DEC=120,21.5,20.25,21" "IBM=35,125.75,123,124.5"

# The import: the ticker in quotes, then volume (hundreds), ask, bid and close.
printf '"IBM",48,127.5,125.25,126.125\r\n"DEC",210,22,21.125,21.75\r\n' >"$suite/prices.asc"
send i
wait_for "Specify the order in which data items appear on each input record:"
send v a b c Enter
wait_for "Enter the name of the ASCII input file:"
send PRICES.ASC Enter
wait_for "Press appropriate key for required function:"
wait_for "2 records matched a security."
update_today
check_histories "DEC=210,22,21.125,21.75" "IBM=48,127.5,125.25,126.125"

send x
wait_for "MASTER MENU SCREEN"
send q
wait_for "EXITED:0"
echo "price update journey passed"
