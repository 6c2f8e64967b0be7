#!/usr/bin/env bash
# How long `make demo` builds on a fresh clone, beside a reference revision:
# each run clones both revisions afresh and times the build that their
# `make demo` does (the packages are already installed), interleaved, and
# the medians are printed.
#
#   bench/demo_build_time.sh REFERENCE-REV [REV] [RUNS] [JOBS]
#
# REFERENCE-REV's demo built everything (`make build`); REV (default HEAD)
# builds only the programs (`make build-programs`). RUNS defaults to 5.
set -euo pipefail

reference=${1:?usage: demo_build_time.sh REFERENCE-REV [REV] [RUNS] [JOBS]}
revision=${2:-HEAD}
runs=${3:-5}
jobs=${4:-4}
repo=$(git rev-parse --show-toplevel)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-demo-time.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The demo's build target of a checkout: build-programs where it exists.
demo_target() {
  if grep -q '^build-programs:' "$1/Makefile"; then echo build-programs; else echo build; fi
}

time_build() { # time_build REV
  local dir="$work/clone"
  rm -rf "$dir"
  git clone -q "$repo" "$dir"
  git -C "$dir" checkout -q "$1"
  local target start end
  target=$(demo_target "$dir")
  start=$(date +%s.%N)
  make -C "$dir" "$target" JOBS="$jobs" >"$work/log" 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/reference" && : >"$work/revision"
for run in $(seq "$runs"); do
  time_build "$reference" >>"$work/reference"
  time_build "$revision" >>"$work/revision"
  echo "run $run: reference $(tail -n 1 "$work/reference") s, revision $(tail -n 1 "$work/revision") s"
done
echo "median of $runs: reference $(median <"$work/reference") s ($reference, make build)," \
  "revision $(median <"$work/revision") s ($revision, make build-programs)"
