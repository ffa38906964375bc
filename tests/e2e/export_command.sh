#!/usr/bin/env bash
# QKEXPORT as installed in a program directory: --help and --version, a history on standard
# output, --all into a folder, and the exit statuses of an unknown symbol (1), a damaged or
# missing file (2) and a data folder held by a running program of the suite (3).
source "$(dirname "$0")/lib.bash"

install_suite
cp "$source_dir"/tests/support/agreement_folder/* "$suite/"
export_in() { "$suite/QKEXPORT" "$@"; }
status_of() { set +e; "$@" >"$work/out" 2>"$work/err"; local status=$?; set -e; echo "$status"; }

export_in --help | head -1 | grep -qx "Usage: QKEXPORT \[--suite DIR\] SYMBOL \[--weekly\]" || fail "no usage from --help"
[ "$(export_in --version)" = "QKEXPORT RELEASE 2.54" ] || fail "--version"

[ "$(status_of export_in IBM)" = 0 ] || fail "IBM: $(cat "$work/err")"
[ "$(head -1 "$work/out")" = "Date,Volume,High,Low,Close,FirstAverage,MiddleAverage,LastAverage,Kind" ] || fail "no header line"
[ "$(grep -c ',price$' "$work/out")" = 31 ] || fail "IBM's 31 slots are not all there"

(cd "$work" && "$suite/QKEXPORT" --all backup) || fail "--all failed"
for file in IBM.D.csv IBM.W.csv INDEX.csv; do [ -f "$work/backup/$file" ] || fail "--all wrote no $file"; done
cmp -s "$work/backup/IBM.D.csv" "$work/out" || fail "IBM.D.csv is not what IBM on standard output is"

[ "$(status_of export_in AAPL)" = 1 ] || fail "an unknown symbol is not status 1"
[ "$(cat "$work/err")" = "QKEXPORT: no daily price history of AAPL in the index" ] || fail "unknown symbol: $(cat "$work/err")"
[ "$(status_of "$build_dir/QKEXPORT" --index)" = 2 ] || fail "a folder without settings is not status 2"
grep -qF "no settings file $build_dir/QKSETUP2.CTL" "$work/err" || fail "missing settings: $(cat "$work/err")"
[ "$(status_of "$build_dir/QKEXPORT" --suite "$suite" --index)" = 0 ] || fail "--suite: $(cat "$work/err")"

cp "$suite/DIBM.QKP" "$work/DIBM.good"
head -c 100 "$work/DIBM.good" > "$suite/DIBM.QKP"
[ "$(status_of export_in IBM)" = 2 ] || fail "a damaged history is not status 2"
[ "$(cat "$work/err")" = "QKEXPORT: the price history DIBM.QKP of IBM is damaged" ] || fail "damaged: $(cat "$work/err")"
[ -s "$work/out" ] && fail "a damaged history gave output"
cp "$work/DIBM.good" "$suite/DIBM.QKP"

# The stock select program holds the data folder while the suite runs.
start_in_terminal QKMMENU2
wait_for "MASTER MENU SCREEN"
send a
wait_for "STOCK SELECT SCREEN"
[ "$(status_of export_in --index)" = 3 ] || fail "a data folder in use is not status 3: $(cat "$work/err")"
grep -qF "in use by a running program of the suite" "$work/err" || fail "in use: $(cat "$work/err")"
send x
wait_for "MASTER MENU SCREEN"
send q
wait_for "EXITED:0"
[ "$(status_of export_in --index)" = 0 ] || fail "after the menu ended: $(cat "$work/err")"
echo "export: ok"
