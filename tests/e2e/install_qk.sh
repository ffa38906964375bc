#!/usr/bin/env bash
# The install under a prefix in a temporary HOME: the programs, QKEXPORT and the help files land
# in PREFIX/lib/qk and qk in PREFIX/bin; qk started from another folder in a real terminal shows
# the master menu and makes the user's program directory under ~/.local/share/qk (XDG_DATA_HOME
# when set); a second install keeps the user's settings and data; uninstall removes what install
# put there and nothing of the user's.
source "$(dirname "$0")/lib.bash"

prefix="$work/prefix"
home="$work/home"
mkdir -p "$home"
user="$home/.local/share/qk"
as_user() { env -u XDG_DATA_HOME HOME="$home" "$@"; }

as_user bash "$source_dir/scripts/install-prefix.sh" "$build_dir" "$prefix" >/dev/null
for file in lib/qk/QKMMENU2 lib/qk/QKADDEL2 lib/qk/QKENTRY2 lib/qk/QKTRANS2 lib/qk/QKEXPORT lib/qk/QKMMENU2.HLP bin/qk; do
  [ -f "$prefix/$file" ] || fail "install left no $file"
done
[ -x "$prefix/bin/qk" ] || fail "qk is not executable"
[ -e "$user" ] && fail "the install made the user's folder"

help=$(as_user "$prefix/bin/qk" --help)
grep -qF "your program directory   $user" <<<"$help" || fail "qk --help does not name $user: $help"
grep -qF "programs and help files  $prefix/lib/qk" <<<"$help" || fail "qk --help does not name the programs"
grep -qF "data folder              $user/DATA" <<<"$help" || fail "qk --help does not name the data folder"
XDG_DATA_HOME="$work/xdg" HOME="$home" "$prefix/bin/qk" --help | grep -qF "$work/xdg/qk/QKSETUP2.CTL" ||
  fail "qk --help ignores XDG_DATA_HOME"

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "cd / && env -u XDG_DATA_HOME HOME='$home' '$prefix/bin/qk'; echo \"EXITED:\$?\"; sleep 600"
wait_for "MASTER MENU SCREEN"
send q
wait_for "EXITED:0"
[ -f "$user/QKSETUP2.CTL" ] || fail "no settings record in $user"
[ -f "$user/QKDRIVES.CFG" ] || fail "no drive map in $user"
[ -d "$user/DATA" ] || fail "no data folder in $user"
[ "$(readlink "$user/QKMMENU2")" = "$prefix/lib/qk/QKMMENU2" ] || fail "QKMMENU2 is not a link to the installed one"
[ "$(dd if="$user/QKSETUP2.CTL" bs=1 skip=50 count=6 2>/dev/null)" = '\DATA\' ] || fail "the data path is not \\DATA\\"

# The user's own settings (text scheme 3) and data; then a second install.
printf '3' | dd of="$user/QKSETUP2.CTL" bs=1 seek=18 conv=notrunc 2>/dev/null
cp "$source_dir/tests/support/agreement_folder/INDEXFIL.QKX" "$source_dir/tests/support/agreement_folder/DIBM.QKP" "$user/DATA/"
cp "$user/QKSETUP2.CTL" "$work/settings.kept"
echo "A=/media/floppy" >> "$user/QKDRIVES.CFG"
cp "$user/QKDRIVES.CFG" "$work/drives.kept"
as_user bash "$source_dir/scripts/install-prefix.sh" "$build_dir" "$prefix" >/dev/null
as_user "$prefix/bin/qk" --version >/dev/null
cmp -s "$user/QKSETUP2.CTL" "$work/settings.kept" || fail "the second install changed the user's settings"
cmp -s "$user/QKDRIVES.CFG" "$work/drives.kept" || fail "the second install changed the user's drive map"

# QKEXPORT through qk reads the user's data folder.
index=$(cd / && as_user "$prefix/bin/qk" export --index) || fail "qk export --index failed"
grep -q "^IBM,Intl Business Machines,NYSE,daily,31," <<<"$index" || fail "qk export --index gave: $index"
as_user "$prefix/bin/qk" export IBM | head -1 | grep -qx "Date,Volume,High,Low,Close,FirstAverage,MiddleAverage,LastAverage,Kind" ||
  fail "qk export IBM gave no history"
cmp -s "$user/QKSETUP2.CTL" "$work/settings.kept" || fail "the start changed the user's settings"

as_user bash "$source_dir/scripts/uninstall-prefix.sh" "$prefix" >/dev/null
[ -e "$prefix/bin/qk" ] && fail "uninstall left qk"
[ -e "$prefix/lib/qk" ] && fail "uninstall left $prefix/lib/qk"
cmp -s "$user/QKSETUP2.CTL" "$work/settings.kept" || fail "uninstall changed the user's settings"
[ -f "$user/DATA/INDEXFIL.QKX" ] && [ -f "$user/DATA/DIBM.QKP" ] || fail "uninstall removed the user's data"
echo "install: ok"
