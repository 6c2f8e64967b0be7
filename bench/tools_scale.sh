#!/usr/bin/env bash
# Scale of the batch tools on generated laboratories in /tmp, driving the real
# binaries, each beside a reference run on the same input in the same run:
#   recupdate  beside cat of its inputs (roll book, transaction files, records)
#   capupdate  beside GNU sort of the same response lines (LC_ALL=C), after
#              recupdate has taken the transaction files out of its directory
#   stureport  beside cat of the roll book and the records
#   qtally     beside cat of the lesson script and its lesson capture file
# at each size (transaction files; a tenth as many students, as many captured
# responses), with the growth exponent of each tool between sizes (1.0 is
# linear). Every time is the median of REPEAT runs (default 3); the tools
# that consume their input get it back between runs from hard links.
#
#   bench/tools_scale.sh [BUILD_DIR]        SIZES="10000 100000 1000000"
#
# Nothing is written outside the generated directory, which is removed.
set -euo pipefail

build=${1:-build}
bin=$(cd "$build/bin" && pwd)
sizes=${SIZES:-10000 100000 1000000}
repeat=${REPEAT:-3}

work=$(mktemp -d /tmp/tarvo-scale-XXXXXX)
trap 'rm -rf "$work"' EXIT

# median of the times (seconds) of REPEAT runs of a command; PREPARE runs
# before each (untimed).
median_time() { # median_time PREPARE COMMAND...
  local prepare=$1; shift
  local times=() i start end
  for ((i = 0; i < repeat; i++)); do
    eval "$prepare"
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1 || true
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

generate() { # generate DIR TRANSACTION_FILES
  local lab=$1 files=$2
  local students=$((files / 10))
  mkdir -p "$lab/TARVO/TRANSACT/LOGFILES" "$lab/TARVO/RECORDS/ERRORS" "$lab/TARVO/CAPTURE"
  for class in 1 2 3 4; do mkdir -p "$lab/TARVO/C$class" "$lab/TARVO/CAPTURE/C$class"; done
  (cd "$lab" && awk -v students="$students" 'BEGIN {
    for (c = 0; c < 20; c++) printf "Class %02d:Instructor %02d:K%02d\r\n", c, c, c > "TARVO/TRANSACT/CLASSES"
    for (s = 0; s < students; s++) printf "S%06d:Student %06d:C%d:K%02d\r\n", s, s, s % 4 + 1, s % 20 > "TARVO/TRANSACT/ROLL"
    for (c = 1; c <= 4; c++) for (l = 1; l <= 5; l++) {
      script = sprintf("TARVO/C%d/L%d.LSN", c, l)
      printf "C Lesson %d\r\nLOG\r\n", l > script
      for (t = 1; t <= 20; t++) printf "#T%d\r\n?Question %d\r\n+yes\r\n", t, t > script
      close(script)
    }
    srand(1)
    for (s = 0; s < students; s += 2) {
      record = sprintf("TARVO/RECORDS/S%06d", s)
      for (k = 1; k <= 10; k++) printf "\\TARVO\\C%d\\L%d:16000%05d,%d/20\r\n", (k - 1) % 4 + 1, (k - 1) % 5 + 1, k, int(rand() * 100) > record
      close(record)
    }
  }'
  # Ten sessions per student, three lessons each; upper-case names, as the
  # drive layer makes every name the player creates.
  awk -v students="$students" 'BEGIN {
    srand(2)
    for (f = 0; f < 10; f++) for (s = 0; s < students; s++) {
      name = sprintf("TARVO/TRANSACT/S%03d%X.REC", s % 1000, f * students + s)
      t = 1700000000 + f * 86400 + s
      printf "S%06d\r\n%d\r\n", s, t > name
      for (k = 0; k < 3; k++) printf "%d:\\TARVO\\C%d\\L%d:%d/20\r\n", t + k * 600, int(rand() * 4) + 1, int(rand() * 5) + 1, int(rand() * 100) > name
      printf "%d\r\n", t + 3000 > name
      close(name)
    }
  }'
  # Capture files of 100 responses, each answering 20 tasks of 5 lessons.
  awk -v files="$((files / 100))" 'BEGIN {
    srand(3)
    for (f = 0; f < files; f++) {
      name = sprintf("TARVO/TRANSACT/S%03d%X.CAP", f % 1000, f)
      printf "S%06d\r\n", f > name
      for (l = 0; l < 5; l++) {
        printf "%d:\\TARVO\\C%d\\L%d\r\n", 1700000000 + f, int(rand() * 4) + 1, int(rand() * 5) + 1 > name
        for (r = 0; r < 20; r++)
          printf "T%d:%s:answer %d %s\r\n", r + 1, rand() < 0.5 ? "+" : "-", int(rand() * 5000), rand() < 0.1 ? "a:b" : "" > name
      }
      close(name)
    }
  }')
}

# Puts the generated input back: hard links of the kept copy.
restore() { # restore LAB KEPT
  rm -rf "$1/TARVO"
  mkdir -p "$1"
  cp -al "$2/TARVO" "$1/TARVO"
}

declare -A seconds
for size in $sizes; do
  kept=$work/kept-$size
  lab=$work/lab-$size
  echo "Generating $size transaction files in $kept ..." >&2
  generate "$kept" "$size"
  restore "$lab" "$kept"
  cd "$lab"
  find TARVO/TRANSACT -name '*.CAP' -print0 | xargs -0 cat | grep '^T' > "$work/responses"
  responses=$(wc -l < "$work/responses")

  cat_inputs() { { echo TARVO/TRANSACT/ROLL; find TARVO/TRANSACT -name '*.REC'; find TARVO/RECORDS -maxdepth 1 -type f; } | xargs -d '\n' cat; }
  seconds[$size,cat_rec]=$(median_time ":" cat_inputs)
  seconds[$size,recupdate]=$(median_time "restore '$lab' '$kept'" "$bin/recupdate")

  # capupdate runs after recupdate, as in a night: the transaction files are
  # gone from the directory it searches.
  cp -al "$kept" "$kept-captures"
  find "$kept-captures/TARVO/TRANSACT" -name '*.REC' -delete
  restore "$lab" "$kept-captures"
  seconds[$size,sort]=$(median_time ":" env LC_ALL=C sort "$work/responses" -o /dev/null)
  seconds[$size,capupdate]=$(median_time "rm -rf TARVO/CAPTURE/C?/*" "$bin/capupdate")
  seconds[$size,capupdate_batch]=$(median_time "restore '$lab' '$kept-captures'" "$bin/capupdate" 1000)
  rm -rf "$kept-captures"

  # Reports over the records recupdate wrote.
  restore "$lab" "$kept"
  "$bin/recupdate" > /dev/null 2>&1 || true
  "$bin/capupdate" > /dev/null 2>&1 || true
  cat_records() { { echo TARVO/TRANSACT/ROLL; echo TARVO/TRANSACT/CLASSES; find TARVO/RECORDS -maxdepth 1 -type f; } | xargs -d '\n' cat; }
  seconds[$size,cat_report]=$(median_time ":" cat_records)
  seconds[$size,stureport]=$(median_time ":" "$bin/stureport" /FILE REPORT.TXT)
  # One qtally run takes milliseconds: twenty of each are timed together.
  cat_tally() { for _ in {1..20}; do cat TARVO/C1/L1.LSN TARVO/CAPTURE/C1/L1; done; }
  seconds[$size,cat_tally]=$(median_time ":" cat_tally)
  printf '\\TARVO\\C1\\L1.LSN\nTALLY.TXT\n' > "$work/qtally.answers"
  qtally_run() { for _ in {1..20}; do "$bin/qtally" < "$work/qtally.answers"; done; }
  seconds[$size,qtally]=$(median_time ":" qtally_run)
  capture_bytes=$(stat -c %s TARVO/CAPTURE/C1/L1)
  echo "  $size: $responses responses; lesson capture file of C1\\L1: $capture_bytes bytes" >&2
  cd "$work"
  rm -rf "$lab" "$kept"
done

ratio() { echo "scale=2; $1 / $2" | bc; }
printf '\n%-10s %-34s %9s %9s %7s %8s\n' size tool seconds reference ratio growth
previous=""
for size in $sizes; do
  for row in "recupdate cat_rec" "capupdate sort" "capupdate_batch sort" "stureport cat_report" "qtally cat_tally"; do
    read -r tool reference <<< "$row"
    t=${seconds[$size,$tool]}; r=${seconds[$size,$reference]}
    growth="-"
    if [[ -n $previous ]]; then
      p=${seconds[$previous,$tool]}
      growth=$(awk -v a="$p" -v b="$t" -v n="$previous" -v m="$size" 'BEGIN { if (a > 0 && b > 0) printf "%.2f", log(b / a) / log(m / n); else print "-" }')
    fi
    label=$tool
    [[ $tool == capupdate ]] && label="capupdate (one pass)"
    [[ $tool == capupdate_batch ]] && label="capupdate 1000 (batch passes)"
    [[ $tool == qtally ]] && label="qtally (20 runs)"
    printf '%-10s %-34s %9.3f %9.3f %6sx %8s\n' "$size" "$label vs $reference" "$t" "$r" "$(ratio "$t" "$r")" "$growth"
  done
  previous=$size
done
