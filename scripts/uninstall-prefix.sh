#!/usr/bin/env bash
# Removes what install-prefix.sh put under a prefix, as its list PREFIX/lib/qk/INSTALLED says,
# and nothing else: every user's program directory and data stay.
set -euo pipefail
prefix=${1:?prefix}
case $prefix in "~"/*) prefix=$HOME/${prefix#"~/"} ;; esac
lib=$prefix/lib/qk
if [ ! -f "$lib/INSTALLED" ]; then
  echo "Nothing installed under $prefix (no $lib/INSTALLED)."
  exit 0
fi
while IFS= read -r file; do
  case $file in "$prefix"/*) rm -f -- "$file" ;; esac
done < "$lib/INSTALLED"
rm -f -- "$lib/INSTALLED"
rmdir -- "$lib" 2>/dev/null || echo "Kept $lib: it holds files that install did not put there."
echo "Removed the suite from $prefix; every user's program directory (~/.local/share/qk) stays."
