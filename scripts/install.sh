#!/usr/bin/env bash
# Creates or updates a program directory: the four programs and QKEXPORT, the help files, a first
# QKSETUP2.CTL and a commented drive map. The user's settings and drive map are never replaced.
set -euo pipefail
build=${1:?build folder}
dest=${2:?program directory}
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/suite-files.sh"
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
option=V
[ -x "$dest/QKPORTA2" ] && option=M
write_first_settings "$dest" "$option"
write_first_drive_map "$dest"
echo "Program directory ready: $dest"
