#!/usr/bin/env bash
# The agreement check as a program, on a copy of the kept data folder: it agrees (exit 0, no
# output); with a history removed and a temporary file left it tells both (exit 1); without one
# folder to check it exits 2.
set -uo pipefail
check=${1:?agreement check program}
fixture=${2:?data folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect CODE OUTPUT ARGS...: the check run with ARGS exits CODE and prints OUTPUT.
expect() {
  local code=$1 expected=$2
  shift 2
  local output status=0
  output=$("$check" "$@" 2>/dev/null) || status=$?
  if [ "$status" -ne "$code" ] || [ "$output" != "$expected" ]; then
    echo "qk_agreement_check $*: exit $status, output:"
    echo "$output"
    echo "expected exit $code, output:"
    echo "$expected"
    failures=$((failures+1))
  fi
}

cp -r "$fixture/." "$work/"
expect 0 "" "$work"

rm "$work/wibm.qkp"
cp "$work/DIBM.QKP" "$work/.DIBM.QKP.tmp"
expect 1 "WIBM.QKP: missing: entry 2 (IBM) is weekly but DIBM.QKP is there
.DIBM.QKP.tmp: leftover temporary file" "$work"

expect 2 ""
expect 2 "" "$work" "$work"
expect 2 "" "$work/INDEXFIL.QKX"
expect 2 "" "$work/no such folder"

[ "$failures" -eq 0 ]
