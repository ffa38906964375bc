# Helpers for journeys through the installed suite in a real terminal: a private tmux server
# at 80x25, keys sent with send-keys, the screen read with capture-pane.
set -euo pipefail

source_dir=${1:?source folder}
build_dir=${2:?build folder}
work=$(mktemp -d)
suite="$work/suite"
socket="qk-e2e-$$"

# The programs end on the hang-up of their closed terminal and may still write their files for a
# moment: the work folder is removed once they are done, tried for up to two seconds.
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  for _ in $(seq 1 20); do
    rm -rf "$work" 2>/dev/null && return 0
    sleep 0.1
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  screen_text >&2 || true
  exit 1
}

install_suite() {
  bash "$source_dir/scripts/install.sh" "$build_dir" "$suite" >/dev/null
}

# The terminal that screen_text and send work on: 0 the first one started, 1 the next.
terminal=0

# Starts a program of the suite (of the program directory $2, the suite by default) in a new
# 80x25 terminal; when it ends the pane shows its exit.
start_in_terminal() {
  local program=$1 folder=${2:-$suite}
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$folder' && ./$program; echo \"EXITED:\$?\"; sleep 600"
}

screen_text() { tmux -L "$socket" capture-pane -p -t "=$terminal:"; }

send() { tmux -L "$socket" send-keys -t "=$terminal:" "$@"; }

# Waits up to 10 s until the screen shows the text.
wait_for() {
  local text=$1
  for _ in $(seq 1 100); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "the screen never showed: $text"
}

# Row N (1-25) of the screen, without trailing blanks.
row() { screen_text | sed -n "${1}p" | sed 's/[[:space:]]*$//'; }

expect_row() {
  local number=$1 expected=$2 actual
  actual=$(row "$number")
  [ "$actual" = "$expected" ] || fail "row $number is '$actual', expected '$expected'"
}

# Byte N (1-based) of a file, as a character.
byte_at() { dd if="$1" bs=1 skip=$(($2 - 1)) count=1 2>/dev/null; }

# python3 with the helpers of qk_bytes.py importable.
bytes_python() { PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$source_dir/tests/e2e" python3 "$@"; }

# On the stock select screen's add dialogue: the daily security IBM of the NYSE with a history of
# $1 days, earnings 2.50, dividend 1.20, goals 40-60 and limit 35.50; the screen then lists it.
add_ibm_items() {
  wait_for "Enter the name of the stock (or other security):"
  send "INTL BUS MACHINES" Enter
  wait_for "for None:"
  send d
  wait_for "What is the maximum number of days or weeks"
  send "$1" Enter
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
}

# From the master menu of a new suite: a new data disk with one daily security, IBM, of 40 days,
# added in the stock select program, which then lists it.
add_daily_ibm() {
  wait_for "MASTER MENU SCREEN"
  send a
  wait_for "Are you starting a new data disk"
  send y
  add_ibm_items 40
}

# On the data entry screen: M with a first moving average of `period` days, kept.
set_first_average() {
  send m
  wait_for "Enter the  FIRST moving average period:"
  send "$1" Enter
  wait_for "Enter the  LAST  moving average period:"
  send Enter
  wait_for "Are these moving averages to be permanent"
  send y
  wait_for "Press appropriate key for required function:"
}
