#!/usr/bin/env bash
# Kills recupdate and the batch passes of capupdate at each system call of
# their run in turn (strace's fault injection: the K-th call of one name gets
# SIGKILL), runs the tool again, and compares every record byte for byte with
# a run that was never stopped: nothing may be lost, nothing counted twice.
#
#   tests/crash/crash_sweep.sh BIN_DIR [--sample]
#
# --sample tries a few dozen points at the calls that change files (rename,
# unlink, fsync, truncate, write), for `make test`; without it every call of
# the run is tried. Exit status 0 when every point holds, 1 otherwise, 77
# (skipped) when strace is missing.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/crash/lab.sh
source "$here/lab.sh"
start_sweep crash "$@"
sample_names='^(rename|renameat|renameat2|unlink|unlinkat|fsync|syncfs|ftruncate|write)$'
sample_per_case=12

# The record lines of a tree, each with its file, for counting lost and twice.
record_lines() {
  (cd "$1" && find TARVO/RECORDS TARVO/CAPTURE -type f ! -name '*.$$$' | LC_ALL=C sort |
    while read -r file; do
      sed "s/^Generated on:  .*\$/Generated on:  <time>/; s|^|$file: |" "$file"
    done) | LC_ALL=C sort
}

failures=0
summary=()
for case in "recupdate" "TARVO_RECUPDATE_RUN_BYTES=1 recupdate" "capupdate" "capupdate 1" "capupdate 2"; do
  read_case "$case"
  tool=$bin/${command[0]}
  make_lab "$lab"
  (cd "$lab" && "$tool" "${command[@]:1}" > "$work/out" 2> "$work/err")
  finished $? "$work/err" || {
    echo "FAIL $case: the run without a crash failed"; cat "$work/err"; failures=$((failures + 1)); continue; }
  snapshot "$lab" > "$work/reference"
  record_lines "$lab" > "$work/reference.lines"

  make_lab "$lab"
  (cd "$lab" && strace -f -qq -o "$work/trace" "$tool" "${command[@]:1}" > /dev/null 2>&1)
  # Every (name, K) of the run, in the order the calls were made; the calls
  # of a tool's helper threads too.
  thread_call_points "$work/trace" > "$work/points"
  if [[ $sample == --sample ]]; then
    grep -E "${sample_names%$}"' ' "$work/points" > "$work/candidates" || true
    total=$(wc -l < "$work/candidates")
    awk -v total="$total" -v want="$sample_per_case" \
      'total <= want || (NR - 1) % int(total / want) == 0' "$work/candidates" |
      head -n "$sample_per_case" > "$work/points"
  fi

  tried=0; killed=0; held=0; lost=0; twice=0
  while read -r name count; do
    tried=$((tried + 1))
    make_lab "$lab"
    (cd "$lab" && strace -f -qq -o /dev/null -e trace="$name" \
      -e inject="$name":signal=SIGKILL:when="$count" "$tool" "${command[@]:1}" > /dev/null 2>&1) 2> /dev/null
    status=$?
    [[ $status -eq 137 ]] && killed=$((killed + 1))
    (cd "$lab" && "$tool" "${command[@]:1}" > "$work/out" 2> "$work/err")
    rerun=$?
    snapshot "$lab" > "$work/result"
    if finished "$rerun" "$work/err" && cmp -s "$work/reference" "$work/result"; then
      held=$((held + 1))
      continue
    fi
    record_lines "$lab" > "$work/result.lines"
    missing=$(LC_ALL=C comm -23 "$work/reference.lines" "$work/result.lines" | wc -l)
    extra=$(LC_ALL=C comm -13 "$work/reference.lines" "$work/result.lines" | wc -l)
    lost=$((lost + missing)); twice=$((twice + extra))
    failures=$((failures + 1))
    echo "FAIL $case killed at $name #$count (status $status), rerun status $rerun:" \
      "$missing record lines lost, $extra extra"
    sed 's/^/    err: /' "$work/err"
    diff "$work/reference" "$work/result" | head -20 | sed 's/^/    /'
  done < "$work/points"
  summary+=("$(printf '%-12s %5d points tried, %5d killed, %5d held; %d record lines lost, %d counted twice' \
    "$case" "$tried" "$killed" "$held" "$lost" "$twice")")
done

echo "crash sweep${sample:+ (sample)}:"
printf '  %s\n' "${summary[@]}"
[[ $failures -eq 0 ]]
