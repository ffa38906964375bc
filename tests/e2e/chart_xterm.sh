#!/usr/bin/env bash
# The chart in a real sixel terminal: xterm as a VT340 (sixel graphics, 256 colour registers)
# on a virtual X display. A daily security is added in the stock select program (in tmux, as
# the other journeys do) and the test writes it a price history of 40 days; then, in xterm, the
# master menu's A leads to the stock select screen and G starts the data entry program with the
# chart first. The window is captured (xwd) and the chart area compared pixel by pixel with the
# chart print's picture (P writes CHART001.PNG, the exact framebuffer scaled twice). E then
# leaves to the entry screen, and a second capture must show none of the chart's pixels.
#
# xterm cannot be sent keys from outside: there the suite runs under key_relay.py, which passes
# the bytes between xterm and the program unchanged, types the keys this script writes to a
# pipe and logs the program's output, which is where this script reads the text it waits for
# (only whole screens: the text screens right after a program starts or graphics mode ends).
source "$(dirname "$0")/lib.bash"

for tool in Xvfb xterm xwd; do
  if ! command -v "$tool" >/dev/null; then
    echo "chart xterm journey skipped: $tool is not installed"
    exit 77
  fi
done

relay_log="$work/relay.log"
keys="$work/keys"
mkfifo "$keys"
: >"$relay_log"
xvfb_pid=""
xterm_pid=""

# xterm has normally ended with the program; Xvfb is always stopped.
stop_x() {
  if [ -n "$xterm_pid" ]; then kill "$xterm_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  cleanup
}
trap stop_x EXIT

# What the program in xterm wrote since the last keys were sent, without the control
# sequences.
mark=0
relay_text() {
  tail -c +$((mark + 1)) "$relay_log" | sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\x1b[()][0-9A-Za-z]//g'
}
# Keys typed in xterm through the relay.
relay_send() {
  mark=$(stat -c %s "$relay_log")
  printf '%s' "$1" >"$keys"
}
relay_wait_for() {
  for _ in $(seq 1 100); do
    relay_text | grep -qaF -- "$1" && return 0
    sleep 0.1
  done
  echo "--- xterm ---" >&2
  relay_text >&2
  fail "xterm never showed: $1"
}
# Waits up to 10 s until the program has sent another sixel picture, then until it has sent
# nothing more for 0.3 s (a key may show more than one picture).
wait_for_picture() {
  local size=-1
  for _ in $(seq 1 100); do
    tail -c +$((mark + 1)) "$relay_log" | grep -qaF $'\eP' && break
    sleep 0.1
  done
  tail -c +$((mark + 1)) "$relay_log" | grep -qaF $'\eP' || fail "no sixel picture was sent"
  while [ "$size" != "$(stat -c %s "$relay_log")" ]; do
    size=$(stat -c %s "$relay_log")
    sleep 0.3
  done
}
capture() { xwd -display "$display" -root -silent -out "$1"; }
check() { bytes_python "$source_dir/tests/e2e/picture_check.py" "$@"; }

install_suite
start_in_terminal QKMMENU2
add_daily_ibm
bytes_python -c 'import sys; from qk_bytes import write_rising_history; write_rising_history(sys.argv[1])' \
  "$suite/DIBM.QKP" || fail "the price history could not be written"
send q
wait_for "EXITED:0"

# The virtual display picks a free number and says which.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 5>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(cat "$work/display")"

# 80x25 cells of 8x16 pixels: 640x400, the chart scaled twice. No border, at the top left.
(cd "$suite" && exec xterm -display "$display" -ti vt340 -xrm 'XTerm*decTerminalID: vt340' \
  -xrm 'XTerm*numColorRegisters: 256' -fn 8x16 -geometry 80x25+0+0 -b 0 -bw 0 \
  -e python3 "$source_dir/tests/e2e/key_relay.py" "$keys" "$relay_log" ./QKMMENU2) \
  >"$work/xterm.log" 2>&1 &
xterm_pid=$!

relay_wait_for "MASTER MENU SCREEN"
[ "$(cat "$relay_log.size")" = "25 80 640 400" ] || fail "xterm is not 80x25 of 8x16 pixels"

relay_send a
relay_wait_for "STOCK SELECT SCREEN"
relay_send g
wait_for_picture
relay_send p
wait_for_picture
relay_send y
for _ in $(seq 1 100); do [ -s "$suite/CHART001.PNG" ] && break; sleep 0.1; done
[ -s "$suite/CHART001.PNG" ] || fail "P wrote no chart picture"
wait_for_picture
relay_send n
wait_for_picture
# The chart's text rows 1-24 (384 pixel rows); row 25 holds the key prompt on the screen and
# the caption in the print. xterm draws what it was sent a moment later: capture until the
# window shows the chart.
offset=""
for _ in $(seq 1 20); do
  capture "$work/chart.xwd"
  offset=$(check shows "$work/chart.xwd" "$suite/CHART001.PNG" 384 2>/dev/null) && break
  offset=""
  sleep 0.2
done
[ -n "$offset" ] || fail "the window does not show the chart's picture"
read -r chart_x chart_y <<<"$offset"

relay_send e
relay_wait_for "DATA ENTRY SCREEN - RELEASE 2.54"
relay_wait_for "Press appropriate key for required function:"
sleep 0.5
capture "$work/entry.xwd"
check gone "$work/entry.xwd" "$suite/CHART001.PNG" 384 "$chart_x" "$chart_y" \
  || fail "the chart's pixels are left on the entry screen"

relay_send x
relay_wait_for "STOCK SELECT SCREEN"
relay_send q
relay_wait_for "EXITED:0"
echo "chart xterm journey passed"
