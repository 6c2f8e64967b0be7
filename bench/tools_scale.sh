#!/usr/bin/env bash
# Scale of the batch tools on a generated laboratory in /tmp, driving the real
# binaries: recupdate on 100,000 transaction files of 10,000 students,
# capupdate on capture files holding 1,000,000 responses, stureport on 10,000
# students. Each is timed beside reading the same input files with cat, and
# capupdate beside GNU sort of the same response lines.
#
#   bench/tools_scale.sh [BUILD_DIR]
#
# Sizes can be changed with STUDENTS, FILES_PER_STUDENT, CAPTURE_FILES and
# RESPONSES_PER_FILE. Nothing is written outside the generated directory.
set -euo pipefail

build=${1:-build}
bin=$(cd "$build/bin" && pwd)
students=${STUDENTS:-10000}
files_per_student=${FILES_PER_STUDENT:-10}
capture_files=${CAPTURE_FILES:-10000}
responses_per_file=${RESPONSES_PER_FILE:-100}

lab=$(mktemp -d /tmp/tarvo-scale-XXXXXX)
trap 'rm -rf "$lab"' EXIT
mkdir -p "$lab/TARVO/TRANSACT/LOGFILES" "$lab/TARVO/RECORDS/ERRORS" "$lab/TARVO/CAPTURE"
for class in 1 2 3 4; do mkdir -p "$lab/TARVO/C$class" "$lab/TARVO/CAPTURE/C$class"; done

now() { date +%s.%N; }
report() { printf '%-58s %8.2f s\n' "$1" "$(echo "$3 - $2" | bc)"; }

echo "Generating the laboratory in $lab ..."
cd "$lab"
# Roll book, classes (20 classes of 500), scripts of 20 tasks, existing
# records for half the students.
awk -v students="$students" 'BEGIN {
    for (c = 0; c < 20; c++) printf "Class %02d:Instructor %02d:K%02d\r\n", c, c, c > "TARVO/TRANSACT/CLASSES"
    for (s = 0; s < students; s++) printf "S%05d:Student %05d:C%d:K%02d\r\n", s, s, s % 4 + 1, s % 20 > "TARVO/TRANSACT/ROLL"
    for (c = 1; c <= 4; c++) for (l = 1; l <= 5; l++) {
        script = sprintf("TARVO/C%d/L%d.LSN", c, l)
        printf "C Lesson %d\r\nLOG\r\n", l > script
        for (t = 1; t <= 20; t++) {
            if (t % 5 == 0) printf "#T%d <NOSC>\r\n?Question %d\r\n+yes\r\n", t, t > script
            else printf "#T%d\r\n?Question %d\r\n+yes\r\n", t, t > script
        }
        close(script)
    }
    srand(1)
    for (s = 0; s < students; s += 2) {
        record = sprintf("TARVO/RECORDS/S%05d", s)
        for (k = 1; k <= 10; k++) printf "\\TARVO\\C%d\\L%d:16000%05d,%d/20\r\n", (k - 1) % 4 + 1, (k - 1) % 5 + 1, k, int(rand() * 100) > record
        close(record)
    }
}'
# Transaction files: 10 sessions per student, 3 lessons each. Names are
# upper case, as the drive layer makes every name the player creates.
awk -v students="$students" -v per="$files_per_student" 'BEGIN {
    srand(2)
    for (f = 0; f < per; f++) for (s = 0; s < students; s++) {
        name = sprintf("TARVO/TRANSACT/S%03d%X.REC", s % 1000, f * students + s)
        t = 1700000000 + f * 86400 + s
        printf "S%05d\r\n%d\r\n", s, t > name
        for (k = 0; k < 3; k++) printf "%d:\\TARVO\\C%d\\L%d:%d/20\r\n", t + k * 600, int(rand() * 4) + 1, int(rand() * 5) + 1, int(rand() * 100) > name
        printf "%d\r\n", t + 3000 > name
        close(name)
    }
}'
# Capture files: each file answers the 20 tasks of 5 lessons.
awk -v files="$capture_files" -v per="$responses_per_file" 'BEGIN {
    srand(3)
    per_lesson = int(per / 5)
    for (f = 0; f < files; f++) {
        name = sprintf("TARVO/TRANSACT/S%03d%X.CAP", f % 1000, f)
        printf "S%05d\r\n", f > name
        for (l = 0; l < 5; l++) {
            printf "%d:\\TARVO\\C%d\\L%d\r\n", 1700000000 + f, int(rand() * 4) + 1, int(rand() * 5) + 1 > name
            for (r = 0; r < per_lesson; r++) {
                printf "T%d:%s:answer %d %s\r\n", r % 20 + 1, rand() < 0.5 ? "+" : "-", int(rand() * 5000), rand() < 0.1 ? "a:b" : "" > name
            }
        }
        close(name)
    }
}'
rec_count=$(find TARVO/TRANSACT -name '*.REC' | wc -l)
cap_count=$(find TARVO/TRANSACT -name '*.CAP' | wc -l)
responses=$(find TARVO/TRANSACT -name '*.CAP' -print0 | xargs -0 cat | grep -c '^T' || true)
echo "  $students students, $rec_count transaction files, $cap_count capture files with $responses responses"
echo

start=$(now); find TARVO/TRANSACT -name '*.REC' -print0 | xargs -0 cat TARVO/TRANSACT/ROLL > /dev/null
find TARVO/RECORDS -maxdepth 1 -type f -print0 | xargs -0 cat > /dev/null; end=$(now)
report "cat of the roll book, transaction files and records" "$start" "$end"
start=$(now); "$bin/recupdate" > /dev/null; end=$(now)
report "recupdate ($rec_count transaction files)" "$start" "$end"
echo

find TARVO/TRANSACT -name '*.CAP' -print0 | xargs -0 cat | grep '^T' > "$lab/responses.txt"
start=$(now); find TARVO/TRANSACT -name '*.CAP' -print0 | xargs -0 cat > /dev/null; end=$(now)
report "cat of the capture files" "$start" "$end"
start=$(now); LC_ALL=C sort "$lab/responses.txt" > /dev/null; end=$(now)
report "GNU sort of the $responses response lines" "$start" "$end"
start=$(now); "$bin/capupdate" > /dev/null; end=$(now)
report "capupdate, one pass ($responses responses)" "$start" "$end"
find TARVO/CAPTURE -type f -delete
start=$(now); "$bin/capupdate" 1000 > /dev/null; end=$(now)
report "capupdate 1000 (batch passes, deleting the files)" "$start" "$end"
echo

start=$(now); find TARVO/RECORDS -maxdepth 1 -type f -print0 | xargs -0 cat TARVO/TRANSACT/ROLL > /dev/null; end=$(now)
report "cat of the roll book and records" "$start" "$end"
start=$(now); "$bin/stureport" /FILE "REPORT.TXT" > /dev/null; end=$(now)
report "stureport /FILE ($students students)" "$start" "$end"
