#!/usr/bin/env bash
# Runs every libFuzzer target, starting from its kept corpus (fuzz/corpus/<target>/).
#
#   run-fuzzers.sh BUILD           each target briefly (QK_FUZZ_SECONDS, 10 by default), as many
#                                  at a time as there are processors: the fuzz runs of `make test`
#   run-fuzzers.sh BUILD --long    each target until it has run QK_FUZZ_RUNS inputs (10 million by
#                                  default), QK_FUZZ_JOBS targets at a time (6 by default)
#   run-fuzzers.sh BUILD --merge   merges each kept corpus down (make fuzz-merge): the named seeds
#                                  stay as they are, and of the inputs the fuzzer found (named by
#                                  their SHA-1) only those that add coverage to what is kept
#
# The corpus is copied to a temporary folder first, so the inputs the run adds do not grow the
# tree; a target's dictionary (fuzz/<target>.dict), if any, is used. A crash or sanitizer
# report fails; its input is kept in <build>/fuzz-artifacts/, to be added to the target's
# corpus once the fault is mended. Each target's line tells the inputs it ran and how many a
# second (for a merge: the inputs kept before and after).
set -euo pipefail
build=${1:?fuzz build folder}
mode=${2:-short}
root=$(cd "$(dirname "$0")/.." && pwd)
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

case "$mode" in
  short) limit=(-max_total_time="${QK_FUZZ_SECONDS:-10}"); jobs=$(nproc) ;;
  --long) limit=(-runs="${QK_FUZZ_RUNS:-10000000}"); jobs=${QK_FUZZ_JOBS:-6} ;;
  --merge) limit=(-merge=1); jobs=$(nproc) ;;
  *) echo "usage: $0 BUILD [--long|--merge]" >&2; exit 2 ;;
esac

# Merges the kept corpus of one target down into a fresh folder, which then replaces it.
merge_target() {
  local fuzzer=$1 out=$2 kept=$3 name=$4
  local fresh found status=0 before after
  fresh=$(mktemp -d)
  found=$(mktemp -d)
  for input in "$kept"/*; do
    if [[ $(basename "$input") =~ ^[0-9a-f]{40}$ ]]; then cp "$input" "$found/"; else cp "$input" "$fresh/"; fi
  done
  "$fuzzer" -merge=1 -artifact_prefix="$artifacts/$name-" "$fresh" "$found" 2>"$out/$name.log" || status=$?
  if [ "$status" -ne 0 ]; then
    tail -50 "$out/$name.log" > "$out/$name.failed"
  else
    before=$(find "$kept" -type f | wc -l)
    rm -rf "$kept"
    mv "$fresh" "$kept"
    chmod 755 "$kept"
    after=$(find "$kept" -type f | wc -l)
    echo "$name: $before inputs kept before, $after after the merge" > "$out/$name.done"
  fi
  rm -rf "$found" "$fresh"
}

# Fuzzes one target; its log and its result line go to files named after it in `out`.
fuzz_target() {
  local fuzzer=$1 out=$2
  local name corpus status=0
  name=$(basename "$fuzzer")
  local kept="$root/fuzz/corpus/$name"
  [ -d "$kept" ] || { echo "no kept corpus for $name in $kept" > "$out/$name.failed"; return; }
  if [ "$mode" = --merge ]; then merge_target "$fuzzer" "$out" "$kept" "$name"; return; fi
  corpus=$(mktemp -d)
  cp -r "$kept/." "$corpus/"
  local options=("${limit[@]}" -print_final_stats=1 -artifact_prefix="$artifacts/$name-")
  [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  "$fuzzer" "${options[@]}" "$corpus" 2>"$out/$name.log" || status=$?
  rm -rf "$corpus"
  local units rate
  units=$(awk '/stat::number_of_executed_units/ {print $2}' "$out/$name.log")
  rate=$(awk '/stat::average_exec_per_sec/ {print $2}' "$out/$name.log")
  if [ "$status" -ne 0 ]; then
    tail -50 "$out/$name.log" > "$out/$name.failed"
  else
    echo "$name: ${units:-?} inputs, ${rate:-?} a second" > "$out/$name.done"
  fi
}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
shopt -s nullglob
count=0
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "$([ "$mode" = --merge ] && echo merging || echo fuzzing) $(basename "$fuzzer") (${limit[*]})"
  fuzz_target "$fuzzer" "$out" &
  count=$((count+1))
done
wait
cat "$out"/*.done 2>/dev/null || true
failed=("$out"/*.failed)
if [ ${#failed[@]} -gt 0 ]; then
  for report in "${failed[@]}"; do
    echo "--- $(basename "$report" .failed) failed:"
    cat "$report"
  done
  exit 1
fi
echo "$count fuzzers ran"
