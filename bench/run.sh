#!/usr/bin/env bash
# Every benchmark of a build in one report: bench/run.sh [BUILD_DIR] [benchmark options...]
#
#   - every benchmark program (build/bin/*_bench), options passed on;
#   - the search for the slowest judging, briefly (run it longer by hand:
#     judge_search --seconds 600 --seed N);
#   - the judge's instructions beside the stepwise walk (callgrind);
#   - every other script bench/*.sh (the scale scripts of the tools and any
#     an engineer adds), each given the build directory (their sizes and
#     repeats come from their own variables, such as SIZES and REPEAT), but
#     demo_build_time.sh, which builds fresh clones of two revisions.
# The machine's load is printed before each part. Fails when any part fails.
set -uo pipefail
build=${1:-build}
shift || true
here=$(cd "$(dirname "$0")" && pwd)
status=0
failed=()
load() { echo "   (load average: $(cut -d' ' -f1-3 /proc/loadavg))"; }
part() { # part NAME COMMAND...
  local name=$1; shift
  echo "== $name"
  load
  if ! "$@"; then
    status=1
    failed+=("$name")
  fi
}

found=0
for program in "$build"/bin/*_bench; do
  [[ -x $program ]] || continue
  found=1
  part "$(basename "$program")" "$program" "$@"
done
if [[ $found == 0 ]]; then
  echo "bench: no benchmark programs in $build/bin" >&2
  exit 1
fi
if [[ -x $build/bin/judge_search ]]; then
  part judge_search "$build/bin/judge_search" --seconds 20
fi
part judge_instructions bash "$here/judge_instructions.sh" "$build"
for script in "$here"/*.sh; do
  case $(basename "$script") in
    run.sh | judge_instructions.sh) continue ;;
    # Times fresh clones of two revisions, not this build: run by hand.
    demo_build_time.sh) continue ;;
  esac
  part "$(basename "$script")" bash "$script" "$build"
done
if [[ $status != 0 ]]; then echo "bench: failed: ${failed[*]}" >&2; fi
exit $status
