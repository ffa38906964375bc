#!/usr/bin/env bash
# Two installs of the suite on one data folder, in two terminals: while the first one's
# programs work on the folder, the second is refused with the message and the diskette prompt;
# a hand-over keeps the folder; once the first suite ended, Enter in the second goes on.
source "$(dirname "$0")/lib.bash"

install_suite
second="$work/second"
bash "$source_dir/scripts/install.sh" "$build_dir" "$second" >/dev/null
data="$work/data"
mkdir -p "$data"
for folder in "$suite" "$second"; do echo "D=$data" >> "$folder/QKDRIVES.CFG"; done

# The first suite takes D: as its data path: no index there, so on to the stock select
# program, which asks for a new data disk while it holds the folder.
start_in_terminal QKMMENU2
wait_for "MASTER MENU SCREEN"
send s
wait_for "Which disk drive and/or sub-directory for data files?"
send "D:" Enter
wait_for "Are you starting a new data disk"

# The second suite, on the same data path: refused.
terminal=1
start_in_terminal QKMMENU2 "$second"
wait_for "MASTER MENU SCREEN"
send s
wait_for "Which disk drive and/or sub-directory for data files?"
send "D:" Enter
wait_for "Data files are in use by another program"
expect_row 23 "Insert the correct DATA diskette in drive D and close the door or latch."
expect_row 24 "Press Enter to continue, or Esc to cancel."

# The first suite goes back to its menu: the master menu holds the folder now.
terminal=0
send Escape
wait_for "MASTER MENU SCREEN"
terminal=1
send Enter
sleep 1
expect_row 25 "Data files are in use by another program"
expect_row 24 "Press Enter to continue, or Esc to cancel."

# The first suite ends; Enter in the second goes on to its stock select program.
terminal=0
send q
wait_for "EXITED:0"
terminal=1
send Enter
wait_for "Are you starting a new data disk"
send y
add_ibm_items 40
[ -s "$data/INDEXFIL.QKX" ] || fail "the second suite wrote no index in the shared folder"
echo "shared data folder journey passed"
