#!/usr/bin/env bash
# The portfolio program in a real terminal: a daily security with 40 days of prices, then M in
# the master menu starts the portfolio program; two lots are bought and part of the first is sold
# (oldest first). The holdings screen shows the 110 shares left at the latest close; X goes back
# to the master menu, and the chart of the security (G in the stock select program) shows the
# same holding: 110 shares at an average cost of 12.73 (1,400 dollars).
source "$(dirname "$0")/lib.bash"

install_suite
[ -x "$suite/QKPORTA2" ] || fail "QKPORTA2 was not installed"
start_in_terminal QKMMENU2
add_daily_ibm

# 40 weekdays of prices up to the last one before today; the latest close is 144.50.
dates=$(bytes_python - "$suite/DIBM.QKP" <<'PY'
import sys

from qk_bytes import write_rising_history

dates = write_rising_history(sys.argv[1])
print(*(dates[i].strftime("%m%d%y") for i in (5, 10, 20)))
PY
)
read -r first_buy second_buy sale <<<"$dates"

send x
wait_for "MASTER MENU SCREEN"
send m
wait_for "PORTFOLIO MARKET VALUE ANALYSIS"
wait_for "Press appropriate key for required function:"

buy() {
  send b
  wait_for "Ticker symbol of the security bought"
  send "$1" Enter
  wait_for "Date bought (mmddyy):"
  send "$2" Enter
  wait_for "Number of shares bought"
  send "$3" Enter
  wait_for "Total cost in dollars, fees included:"
  send "$4" Enter
  wait_for "Bought $3 shares of IBM for $4.00."
}
buy ibm "$first_buy" 100 1000
buy "" "$second_buy" 50 800

send s
wait_for "date sold (mmddyy):"
send "$sale" Enter
wait_for "Lots sold:"
send o
wait_for "Number of shares sold"
send 40 Enter
wait_for "Proceeds in dollars, after fees:"
send 600 Enter
wait_for "Sold 40 shares of IBM for 600.00."
[[ "$(row 5)" == " IBM         110.000      15895.00      14495.00"* ]] || fail "row 5 is '$(row 5)'"
[[ "$(row 19)" == "avg cost   12.727 close  144.500"* ]] || fail "row 19 is '$(row 19)'"

send x
wait_for "MASTER MENU SCREEN"
send a
wait_for "STOCK SELECT SCREEN"
send g
# The stock select legend also names X=eXit: wait for the chart's own holding line.
wait_for "110 @ 12.73"
[[ "$(row 3)" == "110 @ 12.73"* ]] || fail "the chart's row 3 is '$(row 3)'"
send e
wait_for "DATA ENTRY SCREEN - RELEASE 2.54"
wait_for "Press appropriate key for required function:"
send x
wait_for "STOCK SELECT SCREEN"
send q
wait_for "EXITED:0"

bytes_python - "$suite/TRANSACT.POR" <<'PY' || fail "TRANSACT.POR does not hold the three lots"
import sys

data = open(sys.argv[1], "rb").read()
assert len(data) == 4 * 64, len(data)
assert data[0:4] == b"QKPT" and data[8:10] == (3).to_bytes(2, "little")
assert all(data[64 * n + 1:64 * n + 7] == b"IBM   " for n in (1, 2, 3))
PY
echo "portfolio journey passed"
