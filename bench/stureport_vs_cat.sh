#!/usr/bin/env bash
# stureport beside cat of the files it reads (the classes file, the roll book
# and every permanent record), on a generated laboratory of real files:
# interleaved runs, the median of each, their ratio, and the system calls of
# one stureport run per student.
#
#   bench/stureport_vs_cat.sh [BIN_DIR] [STUDENTS] [ROUNDS] [LAB_ROOT]
#
# LAB_ROOT (default a new directory under /tmp) is where the laboratory is
# made: a mount of a file server measures the share.
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
# A build directory will do (bench/run.sh gives one): its programs are in bin/.
[[ -d $bin/bin ]] && bin=$bin/bin
students=${2:-20000}
rounds=${3:-7}
root=${4:-}
if [[ ! -x $bin/stureport ]]; then
    echo "stureport_vs_cat: no stureport in $bin" >&2
    exit 1
fi
if [[ -n $root ]]; then
    lab=$(mktemp -d "$root/stureport-bench.XXXXXX")
else
    lab=$(mktemp -d "${TMPDIR:-/tmp}/stureport-bench.XXXXXX")
fi
trap 'rm -rf "$lab"' EXIT

# Ten classes; each student with five lessons of three results each.
mkdir -p "$lab/TARVO/TRANSACT" "$lab/TARVO/RECORDS"
awk -v n="$students" -v dir="$lab/TARVO" 'BEGIN {
    for (c = 0; c < 10; ++c) printf "Class %d:Teacher %d:K%d\r\n", c, c, c > dir "/TRANSACT/CLASSES"
    for (s = 0; s < n; ++s) {
        id = sprintf("S%06d", s)
        printf "%s:Student %d:LAB1:K%d\r\n", id, s, s % 10 > dir "/TRANSACT/ROLL"
        file = dir "/RECORDS/" id
        for (l = 0; l < 5; ++l)
            printf "\\TARVO\\LAB1\\LESSON%d:1700000000,%d/10:1700000100,%d/10:1700000200,%d/10\r\n",
                l, (s + l) % 10, (s + l + 3) % 10, (s + l + 7) % 10 > file
        close(file)
    }
}'
[[ -n $root ]] || sync

cd "$lab"
run_cat() { cat TARVO/TRANSACT/CLASSES TARVO/TRANSACT/ROLL TARVO/RECORDS/* >/dev/null; }
run_stureport() { "$bin/stureport" /FILE REPORT.TXT >/dev/null; }
seconds() { # seconds COMMAND: the wall time of one run
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

run_cat
run_stureport # warm both once
cat_times=() report_times=()
for _ in $(seq 1 "$rounds"); do
    cat_times+=("$(seconds run_cat)")
    report_times+=("$(seconds run_stureport)")
done
cat_median=$(printf '%s\n' "${cat_times[@]}" | median)
report_median=$(printf '%s\n' "${report_times[@]}" | median)
echo "students: $students, rounds: $rounds, load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "cat of the inputs:  median $((cat_median / 1000)) ms"
echo "stureport /FILE:    median $((report_median / 1000)) ms"
awk -v a="$report_median" -v b="$cat_median" 'BEGIN { printf "stureport / cat:    %.2f\n", a / b }'
if command -v strace >/dev/null 2>&1; then
    strace -f -c -o "$lab/calls.txt" "$bin/stureport" /FILE REPORT.TXT >/dev/null
    strace -f -c -o "$lab/cat-calls.txt" cat TARVO/TRANSACT/CLASSES TARVO/TRANSACT/ROLL \
        TARVO/RECORDS/* >/dev/null
    awk -v n="$students" '$NF == "total" { printf "system calls per student: stureport %.1f", $4 / n }' \
        "$lab/calls.txt"
    awk -v n="$students" '$NF == "total" { printf ", cat %.1f\n", $4 / n }' "$lab/cat-calls.txt"
fi
