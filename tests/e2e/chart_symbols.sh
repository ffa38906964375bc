#!/usr/bin/env bash
# The chart in a terminal without pixels (tmux at 80x25): a daily security is added in the
# stock select program, the test writes it a price history of 40 days (lows from 100, highs up
# to 150), and G starts the data entry program with the chart first. The chart is shown in
# coloured symbols with its text as characters: the name and ticker, "PE=", the price labels
# of the right edge, the first and last date labels and the key prompt must read as words.
# E then leaves to a clean entry screen.
source "$(dirname "$0")/lib.bash"

install_suite
start_in_terminal QKMMENU2
add_daily_ibm

# 40 weekdays of prices: the lows climb from 100, the highs reach 150 on the last day.
dates=$(bytes_python - "$suite/DIBM.QKP" <<'PY'
import sys

from qk_bytes import write_rising_history

dates = write_rising_history(sys.argv[1])
print(dates[0].strftime("%m%d"), dates[-1].strftime("%m%d"), dates[-1].strftime("%y"))
PY
)
read -r first_date last_date last_year <<<"$dates"

# The characters of row $1 from column $2 on, $3 of them (characters, not bytes: the symbols
# take several bytes each).
cells() { screen_text | python3 -c "import sys; print(sys.stdin.read().split('\n')[$1 - 1][$2 - 1:$2 - 1 + $3])"; }

send g
prompt="-  +  1-9  E  P  X=eXit  Q=Quit  H=Help"
wait_for "$prompt"
# Each text position is two terminal columns: a label printed at text column c starts at
# terminal column 2c - 1, its characters side by side.
[[ "$(row 1)" == "INTL BUS MACHINES"* ]] || fail "row 1 does not start with the name"
[[ "$(row 1)" == *"IBM(NYSE)" ]] || fail "row 1 does not end with the ticker"
[[ "$(row 2)" == "PE="* ]] || fail "row 2 does not start with PE="
expect_row 25 "$prompt"
# The linear price labels: 100 to 150 in steps of 10 at text column 36, on text rows 18, 15,
# 12, 9, 6 and 3.
for label in "18 100.0" "15 110.0" "12 120.0" "9 130.0" "6 140.0" "3 150.0"; do
  read -r number text <<<"$label"
  [ "$(cells "$number" 71 5)" = "$text" ] || fail "row $number does not show $text at column 71"
done
# The date labels: the first slot at text column 5, the last at text column 34 (spacing 6).
[ "$(cells 23 9 4)" = "$first_date" ] || fail "row 23 does not show $first_date at column 9"
[ "$(cells 23 67 4)" = "$last_date" ] || fail "row 23 does not show $last_date at column 67"
[ "$(cells 24 69 2)" = "$last_year" ] || fail "row 24 does not show $last_year at column 69"
# Bars and axes are symbols: the sextants (U+1FB00-U+1FB3B) or the half and full blocks.
symbols=$(screen_text | python3 -c '
import sys
text = sys.stdin.read()
print(sum(1 for c in text if 0x1FB00 <= ord(c) <= 0x1FB3B or c in "\u258c\u2590\u2588"))')
[ "$symbols" -gt 40 ] || fail "the chart shows only $symbols symbols"

send e
wait_for "DATA ENTRY SCREEN - RELEASE 2.54"
wait_for "Press appropriate key for required function:"
leftover=$(screen_text | python3 -c '
import sys
print(sum(1 for c in sys.stdin.read() if 0x1FB00 <= ord(c) <= 0x1FB3B))')
[ "$leftover" -eq 0 ] || fail "$leftover symbols of the chart are left on the entry screen"
send x
wait_for "STOCK SELECT SCREEN"
send q
wait_for "EXITED:0"
echo "chart symbols journey passed"
