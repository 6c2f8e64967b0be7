#!/usr/bin/env bash
# labreport at scale: one lesson of 20 tasks whose lesson capture file holds
# RESPONSES (default 1,000,000) captured responses of 10,000 students, the
# answers drawn from a class's typical spread (a few right ones, common wrong
# ones, a long tail of typos). labreport's item analysis and re-judging of the
# lesson is timed beside GNU sort over the same response lines.
#
#   bench/labreport_scale.sh [BUILD_DIR]
#
# Target: labreport at most 2 x sort. Nothing is written outside /tmp.
set -euo pipefail
build=${1:-build}
bin=$(cd "$build/bin" && pwd)
responses=${RESPONSES:-1000000}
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

best() { # best of three wall-clock runs of a command, in seconds
  local best_time=
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N); "$@" > /dev/null; end=$(date +%s.%N)
    local took; took=$(echo "$end - $start" | bc)
    if [[ -z $best_time ]] || (( $(echo "$took < $best_time" | bc) )); then best_time=$took; fi
  done
  echo "$best_time"
}
sort_time=$(best env LC_ALL=C sort -t: -k3 all-lines.txt)
report_time=$(best "$bin/labreport" --lesson '\TARVO\C1\L1')
ratio=$(echo "scale=2; $report_time / $sort_time" | bc)
printf 'responses %d: sort %.3f s, labreport %.3f s, ratio %s (target <= 2)\n' \
  "$responses" "$sort_time" "$report_time" "$ratio"
