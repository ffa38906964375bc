#!/usr/bin/env bash
# Creates or updates a program directory: the four programs and QKEXPORT, the help files, a first
# QKSETUP2.CTL and a commented drive map. The user's settings and drive map are never replaced.
set -euo pipefail
build=${1:?build folder}
dest=${2:?program directory}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$dest"
for program in QKMMENU2 QKADDEL2 QKENTRY2 QKTRANS2 QKPORTA2 QKEXPORT; do
  if [ -x "$build/$program" ]; then
    # Copy to a temporary name and rename, so a running suite never sees half a program.
    cp "$build/$program" "$dest/.$program.new"
    mv -f "$dest/.$program.new" "$dest/$program"
  fi
done
for help in "$here"/help/*.HLP; do
  [ -e "$help" ] && cp "$help" "$dest/"
done
if [ ! -e "$dest/QKSETUP2.CTL" ]; then
  option=V
  [ -x "$dest/QKPORTA2" ] && option=M
  # Tag, 10 reserved blanks, hand-over "@", no data path "9", option letter, a blank,
  # text scheme 0, graphics scheme 1, 10 blanks, index stamp 0 (two zero bytes), 32 blanks.
  {
    printf 'QKC2          @9%s 01          ' "$option"
    printf '\000\000'
    printf '%32s' ''
  } > "$dest/.QKSETUP2.CTL.new"
  mv "$dest/.QKSETUP2.CTL.new" "$dest/QKSETUP2.CTL"
fi
if [ ! -e "$dest/QKDRIVES.CFG" ]; then
  cat > "$dest/QKDRIVES.CFG" <<'MAP'
# Drive map of the suite: one line per drive letter, LETTER=/host/folder.
# C: is the program directory unless a line here names another folder for it.
# A letter without a line does not exist. Examples:
# A=/media/floppy
# D=/home/user/stocks
MAP
fi
echo "Program directory ready: $dest"
