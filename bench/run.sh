#!/usr/bin/env bash
# Runs every benchmark program of a build: bench/run.sh [BUILD_DIR] [benchmark options...]
set -euo pipefail
build=${1:-build}
shift || true
status=0
for program in "$build"/bin/*_bench; do
    [[ -x $program ]] || continue
    echo "== $(basename "$program")"
    "$program" "$@" || status=1
done
# The search for the slowest judging, briefly; run it longer by hand
# (judge_search --seconds 600).
if [[ -x $build/bin/judge_search ]]; then
    echo "== judge_search"
    "$build/bin/judge_search" --seconds 20 || status=1
fi
exit $status
