#!/usr/bin/env bash
# Instructions per judging call (callgrind, counted inside the judge only),
# the judge beside the stepwise walk it replaced, on the same cases: typical
# lesson patterns and the slowest kept cases. Counting instructions is
# independent of the machine's load.
#
#   bench/judge_instructions.sh [BUILD_DIR [REFERENCE_BUILD_DIR]]
#
# A reference build (of an earlier commit, with bench/judge_count.cpp added)
# is counted beside them as "earlier".
set -euo pipefail
build=${1:-build}
reference_build=${2:-}
program=$build/bin/judge_count
[[ -x $program ]] || { echo "judge_instructions: no $program" >&2; exit 1; }
if ! command -v valgrind > /dev/null; then
  echo "judge_instructions: valgrind is not installed; skipped"
  exit 0
fi
out=$(mktemp /tmp/tarvo-callgrind-XXXXXX)
trap 'rm -f "$out"' EXIT
count() { # count ARGS...: instructions inside match_answer*
  local run=$program
  if [[ ${1:-} == --earlier ]]; then run=$reference_build/bin/judge_count; shift; fi
  valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='tarvo::player::match_answer*' "$run" "$@" 2>&1 |
    awk '/Collected/ { print $4 }'
}
typical_cases=12
slow_cases=$("$program" --slow --list | wc -l)
# The difference between 11 rounds and 1 leaves out the first call's set-up.
judges="judge stepwise"
[[ -n $reference_build ]] && judges="$judges earlier"
for judge in $judges; do
  flag=; [[ $judge == stepwise ]] && flag=--stepwise
  [[ $judge == earlier ]] && flag=--earlier
  one=$(count $flag --typical --repeat 1); eleven=$(count $flag --typical --repeat 11)
  typical=$(( (eleven - one) / (10 * typical_cases) ))
  one=$(count $flag --slow --repeat 1); three=$(count $flag --slow --repeat 3)
  slow=$(( (three - one) / (2 * slow_cases) ))
  printf '%-9s typical %8d instructions/call   slowest kept cases %10d instructions/call\n' \
    "$judge" "$typical" "$slow"
done
