#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a set time, a few at once.
#   scripts/run_fuzzers.sh BUILD_DIR SECONDS PARALLEL [TARGET...]
# Each target starts from its seed corpus fuzz/corpus/<target> and keeps what
# it finds in BUILD_DIR/corpus/<target>; a crashing input lands in
# BUILD_DIR/artifacts/<target>/ (add it to the seed corpus once it is fixed).
# FUZZ_RUNS, when set, also ends each target after that many executions.
# Prints each target's executions and exits non-zero when any target failed.
set -uo pipefail

build=${1:?build directory}
seconds=${2:-60}
parallel=${3:-4}
shift 3 || shift $#
source_dir=$(cd "$(dirname "$0")/.." && pwd)

targets=("$@")
if ((${#targets[@]} == 0)); then
  for binary in "$build"/fuzz/fuzz_*; do
    [[ -x $binary ]] && targets+=("$(basename "$binary" | sed 's/^fuzz_//')")
  done
fi

run_one() {
  local target=$1
  local corpus="$build/corpus/$target" artifacts="$build/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  local runs=()
  [[ -n ${FUZZ_RUNS:-} ]] && runs=(-runs="$FUZZ_RUNS")
  # The laboratories of the run, removed when it ends however it ends.
  local labs
  labs=$(mktemp -d "${TMPDIR:-/dev/shm}/tarvo-fuzz-$target.XXXXXX" 2>/dev/null || mktemp -d)
  TARVO_FUZZ_LAB_DIR=$labs "$build/fuzz/fuzz_$target" -max_total_time="$seconds" "${runs[@]}" \
    -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="$artifacts" -timeout=10 \
    -rss_limit_mb=2048 "$corpus" "$source_dir/fuzz/corpus/$target" >"$build/fuzz_$target.log" 2>&1
  rm -rf "$labs"
}

running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  if ((++running >= parallel)); then
    wait -n
    ((running--))
  fi
done
wait

failed=0
printf '%-24s %14s  %s\n' target executions result
for target in "${targets[@]}"; do
  log="$build/fuzz_$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if grep -qE '^==[0-9]+==ERROR|^SUMMARY: |deadly signal|Test unit written' "$log"; then
    result="FAILED (see $log)"
    failed=1
  else
    result=ok
  fi
  printf '%-24s %14s  %s\n' "$target" "${runs:-?}" "$result"
done
exit $failed
