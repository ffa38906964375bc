#!/usr/bin/env bash
# Closing the terminal in the middle of the stock select program: a correction that only the
# next save would have written reaches the index file, whole, with no temporary file left.
source "$(dirname "$0")/lib.bash"

install_suite
start_in_terminal QKMMENU2
wait_for "MASTER MENU SCREEN"
send a
wait_for "Are you starting a new data disk"
send y
wait_for "Enter the name of the stock (or other security):"
send "ALPHA" Enter
wait_for "for None:"
send n
wait_for "Enter the symbol here:"
send aa Enter
# Enter alone leaves the remaining items blank.
for prompt in "Enter the exchange" "Enter the annual earnings" "Enter the annual dividend" \
              "Enter the LOWEST estimate" "Enter the HIGHEST estimate" "Enter the stop"; do
  wait_for "$prompt"
  send Enter
done
wait_for "   1/111 full"

# The name correction is kept in memory until the next save.
send Left
sleep 0.3
send c
wait_for "Enter the name of the stock"
send "NEW NAME" Enter
wait_for " NEW NAME "
if grep -qF "NEW NAME" "$suite/INDEXFIL.QKX"; then fail "the correction was saved before the hang-up"; fi

# The window closes: the program gets its hang-up and saves the index on the way out.
tmux -L "$socket" kill-server
for _ in $(seq 1 50); do
  grep -qF "NEW NAME" "$suite/INDEXFIL.QKX" && break
  sleep 0.1
done
grep -qF "NEW NAME" "$suite/INDEXFIL.QKX" || { echo "FAIL: the correction was lost at the hang-up" >&2; exit 1; }
size=$(stat -c %s "$suite/INDEXFIL.QKX")
[ "$size" -eq $((64 * 112)) ] || { echo "FAIL: the index is $size bytes" >&2; exit 1; }
leftovers=$(find "$suite" -name '*.tmp' || true)
[ -z "$leftovers" ] || { echo "FAIL: temporary files left: $leftovers" >&2; exit 1; }
echo "PASS"
