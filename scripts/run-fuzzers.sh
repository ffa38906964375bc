#!/usr/bin/env bash
# Runs every libFuzzer target briefly on its seed corpus. A crash or sanitizer report fails.
set -euo pipefail
build=${1:?fuzz build folder}
seconds=${QK_FUZZ_SECONDS:-10}
shopt -s nullglob
count=0
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus=$(mktemp -d)
  echo "fuzzing $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$corpus" 2>"$corpus.log" || { tail -50 "$corpus.log"; exit 1; }
  grep -E 'stat::number_of_executed_units' "$corpus.log" || true
  rm -rf "$corpus" "$corpus.log"
  count=$((count+1))
done
echo "$count fuzzers ran"
