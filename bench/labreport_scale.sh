#!/usr/bin/env bash
# labreport at scale: one lesson of 20 tasks whose lesson capture file holds
# RESPONSES (default 1,000,000) captured responses of 10,000 students, the
# answers drawn from a class's typical spread (a few right ones, common wrong
# ones, a long tail of typos). labreport's item analysis and re-judging of the
# lesson is timed beside single-threaded GNU sort of the same response lines
# (LC_ALL=C sort --parallel=1 by answer), the two run in turn REPEAT times
# (default 7), and each figure is the median of its runs.
#
#   bench/labreport_scale.sh [BUILD_DIR]
#
# Target: labreport at most 1 x sort --parallel=1. Fails when labreport or
# sort finds no input or labreport's report lacks the lesson's figures.
# Nothing is written outside /tmp.
set -euo pipefail
build=${1:-build}
bin=$(cd "$build/bin" && pwd)
[[ -x $bin/labreport ]] || { echo "no labreport in $bin" >&2; exit 1; }
responses=${RESPONSES:-1000000}
repeat=${REPEAT:-7}
lab=$(mktemp -d /tmp/tarvo-labreport-XXXXXX)
[[ -n ${KEEP:-} ]] || trap 'rm -rf "$lab"' EXIT
mkdir -p "$lab/TARVO/TRANSACT/LOGFILES" "$lab/TARVO/RECORDS/ERRORS" "$lab/TARVO/CAPTURE/C1" "$lab/TARVO/C1"
cd "$lab"
echo "Generating $responses responses in $lab ..."
awk -v responses="$responses" 'BEGIN {
    srand(7)
    for (s = 0; s < 10000; s++) printf "S%05d:Student %05d:C1:K1\r\n", s, s > "TARVO/TRANSACT/ROLL"
    printf "Class:Instructor:K1\r\n" > "TARVO/TRANSACT/CLASSES"
    script = "TARVO/C1/L1.LSN"
    printf "C Lesson\r\nLOG\r\n" > script
    for (t = 1; t <= 20; t++)
        printf "#T%d\r\n?Question %d\r\n+{the |a }answer %d|reply %d;Good\r\n-wrong %d;No\r\n-&nearly&;Close\r\n", t, t, t, t, t > script
    per_task = int(responses / 20)
    for (t = 1; t <= 20; t++) {
        for (r = 0; r < per_task; r++) {
            x = rand()
            if (x < 0.5) { sign = "+"; answer = "answer " t }
            else if (x < 0.7) { sign = "-"; answer = "wrong " t }
            else if (x < 0.8) { sign = "-"; answer = "nearly " int(rand() * 50) }
            else { sign = "-"; answer = "typo " int(rand() * 5000) " of " t }
            printf "%s:S%05d:%s\n", sign, int(rand() * 10000), answer > ("task" t ".txt")
        }
        close("task" t ".txt")
    }
}'
# The lesson capture file as capupdate writes it: per task, sorted by answer.
: > TARVO/CAPTURE/C1/L1
for t in $(seq 1 20); do
  printf '#T%d\r\n' "$t" >> TARVO/CAPTURE/C1/L1
  LC_ALL=C sort -t: -k3 -s "task$t.txt" | sed 's/$/\r/' >> TARVO/CAPTURE/C1/L1
done
cat task*.txt > all-lines.txt
rm -f task*.txt
[[ -s all-lines.txt && -s TARVO/CAPTURE/C1/L1 ]] || { echo "FAIL: no input generated" >&2; exit 1; }

# The report must hold the lesson's figures: every response counted.
"$bin/labreport" --lesson '\TARVO\C1\L1' > report.txt
counted=$(awk '$1 ~ /^T[0-9]+$/ { n += $2 } END { print n + 0 }' report.txt)
expected=$(( responses / 20 * 20 ))
[[ $counted -eq $expected ]] || { echo "FAIL: labreport counted $counted responses, not $expected" >&2; exit 1; }
[[ $(LC_ALL=C sort --parallel=1 -t: -k3 all-lines.txt | wc -l) -eq $expected ]] || { echo "FAIL: sort" >&2; exit 1; }

seconds() { # wall-clock seconds of one run of a command, output discarded
  local start=$EPOCHREALTIME
  "$@" > /dev/null
  echo "$EPOCHREALTIME - $start" | bc
}
median() { sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
sort_times=() report_times=()
for ((i = 0; i < repeat; i++)); do
  sort_times+=("$(seconds env LC_ALL=C sort --parallel=1 -t: -k3 all-lines.txt)")
  report_times+=("$(seconds "$bin/labreport" --lesson '\TARVO\C1\L1')")
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
sort_time=$(printf '%s\n' "${sort_times[@]}" | median)
report_time=$(printf '%s\n' "${report_times[@]}" | median)
ratio=$(echo "scale=3; $report_time / $sort_time" | bc)
echo "sort --parallel=1 runs: ${sort_times[*]}"
echo "labreport runs:         ${report_times[*]}"
printf 'responses %d, median of %d interleaved runs: sort --parallel=1 %.3f s, labreport %.3f s, ratio %s (target <= 1); load %s -> %s on %d cores\n' \
  "$responses" "$repeat" "$sort_time" "$report_time" "$ratio" "$load_before" "$load_after" "$(nproc)"
