#!/usr/bin/env bash
# Installs the suite for the users of a machine (or one user) under a prefix: the programs,
# QKEXPORT and the help files in PREFIX/lib/qk, and the qk command in PREFIX/bin. What it puts
# there is listed in PREFIX/lib/qk/INSTALLED for uninstall-prefix.sh. No user's program
# directory is touched: qk makes it at the first start.
set -euo pipefail
build=${1:?build folder}
prefix=${2:?prefix}
case $prefix in "~"/*) prefix=$HOME/${prefix#"~/"} ;; esac
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
lib=$prefix/lib/qk
bin=$prefix/bin
mkdir -p "$lib" "$bin"
installed=()

# Copies $1 to $2 under a temporary name and renames it, so that a running suite never sees half
# a file.
put() {
  cp "$1" "$2.new"
  mv -f "$2.new" "$2"
  installed+=("$2")
}

for program in QKMMENU2 QKADDEL2 QKENTRY2 QKTRANS2 QKPORTA2 QKEXPORT; do
  [ -x "$build/$program" ] && put "$build/$program" "$lib/$program"
done
for help in "$here"/help/*.HLP; do
  [ -e "$help" ] && put "$help" "$lib/${help##*/}"
done
put "$here/scripts/suite-files.sh" "$lib/suite-files.sh"
escaped=$(printf '%s' "$lib" | sed 's/[\\&|]/\\&/g')
sed "s|@LIB@|$escaped|g" "$here/scripts/qk.sh" > "$bin/.qk.new"
chmod 755 "$bin/.qk.new"
mv -f "$bin/.qk.new" "$bin/qk"
installed+=("$bin/qk")
printf '%s\n' "${installed[@]}" > "$lib/INSTALLED"
echo "Installed: $bin/qk (programs in $lib). Start the suite with: qk"
case ":$PATH:" in *":$bin:"*) ;; *) echo "Note: $bin is not on your PATH." ;; esac
