#!/usr/bin/env bash
# Runs every libFuzzer target briefly, starting from its kept corpus (fuzz/corpus/<target>/).
# The corpus is copied to a temporary folder first, so the inputs the run adds do not grow the
# tree; a target's dictionary (fuzz/<target>.dict), if any, is used. A crash or sanitizer
# report fails; its input is kept in <build>/fuzz-artifacts/, to be added to the target's
# corpus once the fault is mended.
set -euo pipefail
build=${1:?fuzz build folder}
seconds=${QK_FUZZ_SECONDS:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
shopt -s nullglob
count=0
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  kept="$root/fuzz/corpus/$name"
  [ -d "$kept" ] || { echo "no kept corpus for $name in $kept" >&2; exit 1; }
  corpus=$(mktemp -d)
  cp -r "$kept/." "$corpus/"
  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/$name-")
  [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  echo "fuzzing $name for ${seconds}s"
  if ! "$fuzzer" "${options[@]}" "$corpus" 2>"$corpus.log"; then
    tail -50 "$corpus.log"
    rm -rf "$corpus" "$corpus.log"
    exit 1
  fi
  grep -E 'stat::number_of_executed_units' "$corpus.log" || true
  rm -rf "$corpus" "$corpus.log"
  count=$((count+1))
done
echo "$count fuzzers ran"
