#!/usr/bin/env bash
# A folder, a named pipe or a link to /dev/zero where the suite expects a help file, the index,
# a price history or an import file: each program says the file is not there, as for a missing
# one, and SIGTERM then ends it within a second with the suite lock released, so that the next
# start works. The entry under the name is left as it was. Then a file size limit (ulimit -f)
# at the first write of a new data disk gives the disk-full message.
source "$(dirname "$0")/lib.bash"

command -v flock >/dev/null || { echo "no flock on this host"; exit 77; }
install_suite
pid_file="$work/program.pid"

# Starts a program as start_in_terminal does, with `limits` (shell commands) applied first, and
# notes its process id (a hand-over keeps it).
start_program() {
  local program=$1 limits=${2:-true}
  rm -f "$pid_file"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$suite' && $limits && sh -c 'echo \$\$ > \"$pid_file\"; exec ./$program'; echo \"EXITED:\$?\"; sleep 600"
  for _ in $(seq 1 50); do [ -s "$pid_file" ] && return 0; sleep 0.1; done
  fail "$program did not start"
}

# SIGTERM to the running program: it must be gone within a second and the lock free.
terminate_within_a_second() {
  local pid
  pid=$(cat "$pid_file")
  kill -TERM "$pid"
  for _ in $(seq 1 10); do
    screen_text | grep -qF "EXITED:" && break
    sleep 0.1
  done
  screen_text | grep -qF "EXITED:" || fail "still running a second after SIGTERM"
  flock -n "$suite/QKSUITE.LCK" true || fail "the suite lock is still held"
  tmux -L "$socket" kill-server
}

# A key for a prompt just drawn: its wait discards keys typed before it began.
press() {
  sleep 0.3
  send "$@"
}

place() {
  local kind=$1 path=$2
  rm -rf "$path"
  case $kind in
    folder) mkdir "$path" ;;
    pipe) mkfifo "$path" ;;
    zero) ln -s /dev/zero "$path" ;;
  esac
}

# The entry is still the folder, pipe or link it was made.
still() {
  local kind=$1 path=$2
  case $kind in
    folder) [ -d "$path" ] && [ ! -L "$path" ] ;;
    pipe) [ -p "$path" ] ;;
    zero) [ -L "$path" ] && [ "$(readlink "$path")" = /dev/zero ] ;;
  esac || fail "$path is no longer the $kind it was"
}

kinds=(folder pipe zero)

for kind in "${kinds[@]}"; do
  # The portfolio program is installed, so the master menu shows QKBONUS2.HLP.
  place "$kind" "$suite/QKBONUS2.HLP"
  start_program QKMMENU2
  wait_for "MASTER MENU SCREEN"
  press h
  wait_for "Help screen not available."
  terminate_within_a_second
  still "$kind" "$suite/QKBONUS2.HLP"
done
rm -rf "$suite/QKBONUS2.HLP"
cp "$source_dir/help/QKBONUS2.HLP" "$suite/"

for kind in "${kinds[@]}"; do
  place "$kind" "$suite/INDEXFIL.QKX"
  start_program QKMMENU2
  wait_for "MASTER MENU SCREEN"
  press a
  wait_for "Are you starting a new data disk"
  terminate_within_a_second
  still "$kind" "$suite/INDEXFIL.QKX"
done
rm -rf "$suite/INDEXFIL.QKX"

# A data disk with IBM; the hang-up write saves the index.
start_program QKMMENU2
add_daily_ibm
terminate_within_a_second
[ -f "$suite/INDEXFIL.QKX" ] && [ -f "$suite/DIBM.QKP" ] || fail "no index or history was saved"
mv "$suite/DIBM.QKP" "$work/DIBM.QKP"

for kind in "${kinds[@]}"; do
  place "$kind" "$suite/DIBM.QKP"
  start_program QKMMENU2
  wait_for "MASTER MENU SCREEN"
  press a
  wait_for "   1/111 full"
  press e
  wait_for "Price history missing from data disk."
  terminate_within_a_second
  still "$kind" "$suite/DIBM.QKP"
done
rm -rf "$suite/DIBM.QKP"
mv "$work/DIBM.QKP" "$suite/DIBM.QKP"

for kind in "${kinds[@]}"; do
  place "$kind" "$suite/PRICES.TXT"
  start_program QKMMENU2
  wait_for "MASTER MENU SCREEN"
  press a
  wait_for "   1/111 full"
  press e
  wait_for "Press appropriate key for required function:"
  press i
  wait_for "Enter the beginning date for data to be imported:"
  press Enter
  wait_for "Specify the order in which data items appear on each input record:"
  press mcv Enter
  wait_for "Enter the name of the ASCII input file:"
  press PRICES.TXT Enter
  wait_for "File not found in specified directory."
  terminate_within_a_second
  still "$kind" "$suite/PRICES.TXT"
done

# Past the file size limit the new index does not fit: a full disk, not a silent end.
rm -f "$suite/INDEXFIL.QKX" "$suite/DIBM.QKP"
start_program QKMMENU2 "ulimit -f 4"
wait_for "MASTER MENU SCREEN"
press a
wait_for "Are you starting a new data disk"
press y
wait_for "Data disk is full!"
terminate_within_a_second
echo "PASS"
