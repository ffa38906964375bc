#!/usr/bin/env bash
# The installed master menu in a real terminal: its screen, the colour options, and Q back to
# the shell with the terminal restored and nothing pending in QKSETUP2.CTL.
source "$(dirname "$0")/lib.bash"

install_suite
printf 'This is the help text of the menu.\r\n' > "$suite/QKBONUS2.HLP"
start_in_terminal QKMMENU2
wait_for "MASTER MENU SCREEN"
expect_row 4 "KARVELON SYSTEM            RELEASE 2.54            MASTER MENU SCREEN"
expect_row 6 "W = update the current prices only, for all stocks which are tracked WEEKLY"
# With the portfolio program installed the menu offers M, and H moves up beside the path.
expect_row 14 "    path is now the default directory.             H = Help screen display"
expect_row 24 "Press appropriate key for required function:"

# A wrong key, then the help screen and back.
send 5
wait_for "Wrong key pressed, try again."
send h
wait_for "This is the help text of the menu."
send Escape
wait_for "MASTER MENU SCREEN"
screen_text | grep -q "Wrong key" && fail "the message stayed after the next key"

# The colour options: scheme 9, graphics unchanged.
send v
wait_for "T E X T   C O L O R"
send 9 Enter
wait_for "G R A P H I C S"
send Enter
wait_for "MASTER MENU SCREEN"
# Scheme 9: green text, yellow key letters.
tmux -L "$socket" capture-pane -e -p -t 0 | sed -n 6p | grep -qF $'\e[93mW\e[32m = update' ||
  fail "row 6 is not a yellow key letter and green text"

send q
wait_for "EXITED:0"
[ "$(tmux -L "$socket" display -p -t 0 '#{alternate_on}')" = "0" ] || fail "the terminal was left in the program's screen"
[ "$(byte_at "$suite/QKSETUP2.CTL" 15)" = "@" ] || fail "position 15 of QKSETUP2.CTL is not @"
[ "$(byte_at "$suite/QKSETUP2.CTL" 19)" = "9" ] || fail "the text scheme was not stored"
echo "master menu journey passed"
