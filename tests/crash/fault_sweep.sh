#!/usr/bin/env bash
# Fails each write, fsync, syncfs, rename, close and unlink of a run of recupdate and of
# capupdate's batch passes in turn with ENOSPC (a full disk) and with EIO (an
# I/O error), through strace's fault injection, and checks the outcome: the
# run either did not notice (a progress line to the terminal, a file only
# read) and did its work, or it says what failed with the host error's text
# ("Disk full", "I/O error"); every output file is its old version or its new
# one (the error log keeps its old text); and the next run, without the
# fault, ends with the records of a run that never failed.
#
#   tests/crash/fault_sweep.sh BIN_DIR [--sample]
#
# --sample tries two points of each kind, for `make test`. Exit status 0
# when every point holds, 1 otherwise, 77 (skipped) when strace is missing.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/crash/lab.sh
source "$here/lab.sh"
start_sweep fault "$@"

# The versions an output file may have between runs: the old one, and the
# one after each complete pass (after a pass of N capture files, the files a
# run over the first N, 2N, ... capture files writes). Lines of "file hash".
known_versions() { # known_versions TOOL ARGUMENT...
  local tool=$1; shift
  local files=1000000
  [[ $# -gt 0 ]] && files=$1
  make_lab "$work/versions"
  hashes "$work/versions"
  local total passes pass
  total=$(cd "$work/versions/TARVO/TRANSACT" && ls -- *.CAP | wc -l)
  passes=$(( (total + files - 1) / files ))
  for ((pass = 1; pass <= passes; pass++)); do
    make_lab "$work/versions"
    (cd "$work/versions/TARVO/TRANSACT" && ls -- *.CAP | LC_ALL=C sort | tail -n +$((pass * files + 1)) | xargs -r rm --)
    (cd "$work/versions" && "$tool" "$@" > /dev/null 2>&1)
    hashes "$work/versions"
  done
  make_lab "$work/versions"
  (cd "$work/versions" && "$tool" "$@" > /dev/null 2>&1)
  hashes "$work/versions"
  # recupdate creates a missing record empty before it writes the new one.
  local empty file
  empty=$(sha1sum < /dev/null | awk '{ print $1 }')
  (cd "$work/versions" && find TARVO/RECORDS -maxdepth 1 -type f ! -name '*.$$$') |
    while read -r file; do
      [[ -e $work/old/$file ]] || echo "$file $empty"
    done
}
hashes() {
  (cd "$1" && find TARVO/RECORDS TARVO/CAPTURE -type f ! -name '*.$$$' ! -name ERROR.LOG \
    -exec sha1sum {} + | awk '{ print $2, $1 }')
}

# Each output file is one of its known versions; the error log keeps its old
# text at its start.
outputs_intact() { # outputs_intact LAB
  local file hash
  local old_size
  old_size=$(stat -c %s "$work/old/TARVO/RECORDS/ERRORS/ERROR.LOG")
  cmp -s -n "$old_size" "$work/old/TARVO/RECORDS/ERRORS/ERROR.LOG" \
    "$1/TARVO/RECORDS/ERRORS/ERROR.LOG" || { echo "the error log lost its old text"; return 1; }
  while read -r file hash; do
    grep -qxF "$file $hash" "$work/versions.list" && continue
    echo "$file is none of its versions between runs"
    return 1
  done < <(hashes "$1")
}

make_lab "$work/old"
failures=0
summary=()
for case in "recupdate" "TARVO_RECUPDATE_RUN_BYTES=1 recupdate" "capupdate 1" "capupdate 2"; do
  read_case "$case"
  tool=$bin/${command[0]}
  make_lab "$work/new"
  (cd "$work/new" && "$tool" "${command[@]:1}" > /dev/null 2>&1)
  reference_status=$?  # 1 where the lab's poison leaves a lesson for a later run
  snapshot "$work/new" > "$work/reference"
  known_versions "$tool" "${command[@]:1}" > "$work/versions.list"
  make_lab "$lab"
  (cd "$lab" && strace -f -qq -o "$work/trace" "$tool" "${command[@]:1}" > /dev/null 2>&1)
  thread_call_points "$work/trace" > "$work/points"
  for name in write fsync syncfs rename renameat renameat2 close unlink unlinkat; do
    # The most calls of the name one thread made: each thread's K-th fails.
    count=$(awk -v name="$name" '$1 == name { k = $2 } END { print k + 0 }' "$work/points")
    ((count > 0)) || continue
    points=$(seq 1 "$count")
    if [[ $sample == --sample ]]; then
      # The calls a third and two thirds into the run.
      points=$(printf '%s\n' $(( (count + 2) / 3 )) $(( (2 * count + 2) / 3 )) | sort -un)
    fi
    for fault in ENOSPC EIO; do
      text="Disk full"; [[ $fault == EIO ]] && text="I/O error"
      tried=0; reported=0; unnoticed=0; unstarted=0; bad=0
      for k in $points; do
        tried=$((tried + 1))
        make_lab "$lab"
        (cd "$lab" && strace -f -qq -o /dev/null -e trace="$name" \
          -e inject="$name":error="$fault":when="$k" "$tool" "${command[@]:1}" \
          > /dev/null 2> "$work/err")
        status=$?
        problem=""
        # A fault in the dynamic loader: the program never started.
        if [[ $status -eq 127 ]] && grep -q 'error while loading shared libraries' "$work/err"; then
          unstarted=$((unstarted + 1))
          cmp -s <(snapshot "$work/old") <(snapshot "$lab") ||
            problem="the tree changed although the program never started"
          [[ -z $problem ]] && continue
        fi
        if ! intact=$(outputs_intact "$lab"); then
          problem="$intact"
        fi
        snapshot "$lab" > "$work/result"
        if [[ -z $problem && $status -eq $reference_status && -z $(without_poison "$work/err") ]] &&
          cmp -s "$work/reference" "$work/result"; then
          unnoticed=$((unnoticed + 1))
          continue
        fi
        # Under a sanitizer build the failed call may be the sanitizer's own
        # (it probes memory with write); only the outcome is checked then.
        if [[ -z $problem ]] && ! grep -q "$text" "$work/err" &&
          ! grep -q 'SanitizerTool: CHECK failed' "$work/err"; then
          problem="no message with \"$text\" (status $status)"
        fi
        (cd "$lab" && "$tool" "${command[@]:1}" > /dev/null 2> "$work/rerun.err")
        rerun=$?
        snapshot "$lab" > "$work/result"
        if [[ -z $problem ]] && ! { finished "$rerun" "$work/rerun.err" &&
          cmp -s "$work/reference" "$work/result"; }; then
          problem="the next run (status $rerun) did not end with the records of a clean run"
        fi
        if [[ -n $problem ]]; then
          bad=$((bad + 1)); failures=$((failures + 1))
          echo "FAIL $case, $name #$k failed with $fault: $problem"
          sed 's/^/    err: /' "$work/err"
          diff "$work/reference" "$work/result" | head -10 | sed 's/^/    /'
        else
          reported=$((reported + 1))
        fi
      done
      summary+=("$(printf '%-12s %-9s %-6s %4d points: %4d reported and recovered, %4d unnoticed and done, %3d before the start, %d failed' \
        "$case" "$name" "$fault" "$tried" "$reported" "$unnoticed" "$unstarted" "$bad")")
    done
  done
done

echo "fault sweep${sample:+ (sample)}:"
printf '  %s\n' "${summary[@]}"
[[ $failures -eq 0 ]]
