#!/usr/bin/env bash
# Scale of the batch tools on generated laboratories in /tmp, driving the real
# binaries, each beside a reference run on the same input in the same run:
#   recupdate        beside cat of its inputs (roll book, transaction files,
#                    records) and beside cat plus rm of the transaction files
#                    (its floor: it reads them and deletes them)
#   capupdate        one pass, and batch passes of 3 and of 1000 responses,
#                    beside GNU sort of the same response lines (LC_ALL=C,
#                    one thread), after recupdate has taken the transaction
#                    files out of its directory; batch passes of 3 also beside
#                    their floor (the same files claimed, read and deleted by
#                    claim_delete_floor)
#   stureport        beside cat of the roll book and the records
#   qtally           on a lesson capture file of as many responses as the
#                    size, beside cat of the script and that file into a file
# at each size (transaction files; a tenth as many students, as many captured
# responses), with the growth exponent of each tool from the size before
# (1.0 is linear). Tool and reference run in turn, REPEAT times (default 5),
# and each is the median of its runs; a tool that consumes its input gets a
# fresh copy of real files (no links) before each run, untimed.
# recupdate's peak memory and system calls per file are given at the end.
#
#   bench/tools_scale.sh [BUILD_DIR]        SIZES="10000 100000 1000000"
#                                           TOOLS="recupdate capupdate stureport qtally"
#
# Nothing is written outside the generated directory, which is removed.
# Fails when a tool is missing or a reference times nothing.
set -euo pipefail
source "$(dirname "$0")/lib/generate_lab.sh"

build=${1:-build}
bin=$(cd "$build/bin" && pwd)
sizes=${SIZES:-10000 100000 1000000}
repeat=${REPEAT:-5}
tools=${TOOLS:-recupdate capupdate stureport qtally}
wanted() { [[ " $tools " == *" $1 "* ]]; }
for tool in recupdate capupdate stureport qtally; do
  [[ -x $bin/$tool ]] || { echo "tools_scale: no $bin/$tool" >&2; exit 1; }
done

work=$(mktemp -d /tmp/tarvo-scale-XXXXXX)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
median() { sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

# Times a tool and its reference in turn, REPEAT times each; sets
# seconds[SIZE,TOOL] and seconds[SIZE,REFERENCE] to the medians. PREPARE
# runs (untimed) before each run of either.
declare -A seconds
interleaved() { # interleaved SIZE TOOL REFERENCE PREPARE TOOL_COMMAND REFERENCE_COMMAND
  local size=$1 tool=$2 reference=$3 prepare=$4 tool_command=$5 reference_command=$6
  local tool_times=() reference_times=() i start
  for ((i = 0; i < repeat; i++)); do
    eval "$prepare"
    start=$(now); eval "$reference_command" > /dev/null 2>&1 || true
    reference_times+=("$(echo "$(now) - $start" | bc)")
    eval "$prepare"
    local status=0
    start=$(now); eval "$tool_command" > /dev/null 2>&1 || status=$?
    tool_times+=("$(echo "$(now) - $start" | bc)")
    # A tool that fails is timed doing less: the table says so.
    [[ $status == 0 ]] || statuses[$size,$tool]="exit $status"
  done
  seconds[$size,$tool]=$(printf '%s\n' "${tool_times[@]}" | median)
  seconds[$size,$tool.reference]=$(printf '%s\n' "${reference_times[@]}" | median)
  references[$tool]=$reference
}
declare -A references
declare -A statuses
declare -A peak_kb
declare -A calls_per_file

# generate DIR TRANSACTION_FILES. capupdate alone needs no transaction
# files: recupdate has taken them when it runs.
generate() {
  local transactions=0
  if wanted recupdate || wanted stureport; then transactions=1; fi
  generate_lab "$1" "$2" "$transactions"
}

# Puts the generated input back as fresh real files.
restore() { # restore LAB KEPT
  rm -rf "$1/TARVO"
  mkdir -p "$1"
  cp -r "$2/TARVO" "$1/TARVO"
}

# A lesson of 20 tasks and its lesson capture file of RESPONSES responses,
# as capupdate writes it: per task, sorted by answer.
generate_tally() { # generate_tally DIR RESPONSES
  mkdir -p "$1/TARVO/C9" "$1/TARVO/CAPTURE/C9"
  (cd "$1" && awk -v responses="$2" 'BEGIN {
    srand(4)
    script = "TARVO/C9/Q1.LSN"
    printf "C Tally lesson\r\nLOG\r\n" > script
    for (t = 1; t <= 20; t++) printf "#T%d\r\n?Question %d\r\n+answer %d\r\n", t, t, t > script
    per_task = int(responses / 20)
    for (t = 1; t <= 20; t++) {
      printf "#T%d\r\n", t > "TARVO/CAPTURE/C9/Q1"
      for (r = 0; r < per_task; r++)
        printf "%s:S%06d:answer %d %d\r\n", rand() < 0.5 ? "+" : "-", int(rand() * 100000), t, r > "TARVO/CAPTURE/C9/Q1"
    }
  }')
}

for size in $sizes; do
  kept=$work/kept-$size
  lab=$work/lab-$size
  mkdir -p "$lab"
  cd "$lab"
  if wanted recupdate || wanted capupdate || wanted stureport; then
  echo "Generating $size transaction files in $kept ..." >&2
  generate "$kept" "$size"
  restore "$lab" "$kept"
  find TARVO/TRANSACT -name '*.CAP' -print0 | xargs -0 cat | grep '^T' > "$work/responses"
  responses=$(wc -l < "$work/responses")
  [[ $responses -gt 0 ]] || { echo "tools_scale: no responses generated" >&2; exit 1; }
  fi

  if wanted recupdate; then
  cat_inputs() { { echo TARVO/TRANSACT/ROLL; find TARVO/TRANSACT -name '*.REC'; find TARVO/RECORDS -maxdepth 1 -type f; } | xargs -d '\n' cat; }
  cat_rm_inputs() { cat_inputs; find TARVO/TRANSACT -name '*.REC' -delete; }
  interleaved "$size" recupdate cat "restore '$lab' '$kept'" "$bin/recupdate" cat_inputs
  interleaved "$size" recupdate_floor "cat+rm" "restore '$lab' '$kept'" "$bin/recupdate" cat_rm_inputs
  # Its peak memory (resident kB) and, up to STRACE_MAX files (strace slows
  # it tenfold), its system calls per transaction file, on a fresh copy each.
  if [[ -x /usr/bin/time ]]; then
    restore "$lab" "$kept"
    /usr/bin/time -o "$work/peak" -f %M "$bin/recupdate" > /dev/null 2>&1 || true
    peak_kb[$size]=$(cat "$work/peak" 2> /dev/null || true)
  fi
  if [[ $size -le ${STRACE_MAX:-100000} ]] && command -v strace > /dev/null; then
    restore "$lab" "$kept"
    strace -f -c -o "$work/calls" "$bin/recupdate" > /dev/null 2>&1 || true
    calls_per_file[$size]=$(awk -v n="$size" '$NF == "total" { printf "%.2f", $4 / n }' "$work/calls")
  fi
  fi

  # capupdate runs after recupdate, as in a night: the transaction files are
  # gone from the directory it searches.
  if wanted capupdate; then
  cp -r "$kept" "$kept-captures"
  find "$kept-captures/TARVO/TRANSACT" -name '*.REC' -delete
  sort_responses() { env LC_ALL=C sort --parallel=1 "$work/responses" -o "$work/sorted"; }
  for batch in one 3 1000; do
    command="$bin/capupdate"; [[ $batch != one ]] && command="$bin/capupdate $batch"
    interleaved "$size" "capupdate_$batch" sort "restore '$lab' '$kept-captures'" "$command" sort_responses
  done
  # Batch passes beside their floor: the same files claimed, read and deleted
  # by the cheapest means.
  if [[ -x $bin/claim_delete_floor ]]; then
    interleaved "$size" capupdate_3_floor floor "restore '$lab' '$kept-captures'" "$bin/capupdate 3" \
      "'$bin/claim_delete_floor' TARVO/TRANSACT"
  fi
  rm -rf "$kept-captures"
  fi

  # Reports over the records recupdate wrote.
  if wanted stureport; then
  restore "$lab" "$kept"
  "$bin/recupdate" > /dev/null 2>&1 || true
  "$bin/capupdate" > /dev/null 2>&1 || true
  cat_records() { { echo TARVO/TRANSACT/ROLL; echo TARVO/TRANSACT/CLASSES; find TARVO/RECORDS -maxdepth 1 -type f; } | xargs -d '\n' cat; }
  interleaved "$size" stureport cat "rm -f REPORT.TXT" "$bin/stureport /FILE REPORT.TXT" cat_records
  fi

  if wanted qtally; then
  generate_tally "$lab" "$size"
  printf '\\TARVO\\C9\\Q1.LSN\nTALLY.TXT\n' > "$work/qtally.answers"
  cat_tally() { cat TARVO/C9/Q1.LSN TARVO/CAPTURE/C9/Q1 > CAT.TXT; }
  interleaved "$size" qtally cat "rm -f TALLY.TXT CAT.TXT" "'$bin/qtally' < '$work/qtally.answers'" cat_tally
  [[ -s TALLY.TXT ]] || { echo "tools_scale: qtally wrote no report" >&2; exit 1; }
  echo "  $size: qtally's lesson capture file: $(stat -c %s TARVO/CAPTURE/C9/Q1) bytes" >&2
  fi
  cd "$work"
  rm -rf "$lab" "$kept"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '\n%-10s %-36s %9s %9s %7s %8s\n' size tool seconds reference ratio growth
previous=""
for size in $sizes; do
  for tool in recupdate recupdate_floor capupdate_one capupdate_3 capupdate_1000 capupdate_3_floor stureport qtally; do
    [[ -n ${references[$tool]:-} ]] || continue
    reference=${references[$tool]}
    t=${seconds[$size,$tool]}; r=${seconds[$size,$tool.reference]}
    growth="-"
    if [[ -n $previous ]]; then
      p=${seconds[$previous,$tool]}
      growth=$(awk -v a="$p" -v b="$t" -v n="$previous" -v m="$size" 'BEGIN { if (a > 0 && b > 0) printf "%.2f", log(b / a) / log(m / n); else print "-" }')
    fi
    label=$tool
    case $tool in
      recupdate_floor) label="recupdate" ;;
      capupdate_one) label="capupdate (one pass)" ;;
      capupdate_3) label="capupdate 3 (batch passes)" ;;
      capupdate_1000) label="capupdate 1000 (batch passes)" ;;
      capupdate_3_floor) label="capupdate 3 (batch passes)" ;;
    esac
    printf '%-10s %-36s %9.3f %9.3f %6sx %8s %s\n' "$size" "$label vs $reference" "$t" "$r" "$(ratio "$t" "$r")" "$growth" "${statuses[$size,$tool]:-}"
  done
  previous=$size
done

previous=""
for size in $sizes; do
  [[ -n ${peak_kb[$size]:-} ]] || { previous=""; continue; }
  growth="-"
  if [[ -n $previous ]]; then
    growth=$(awk -v a="${peak_kb[$previous]}" -v b="${peak_kb[$size]}" -v n="$previous" -v m="$size" 'BEGIN { printf "%.2f", log(b / a) / log(m / n) }')
  fi
  printf '%-10s recupdate: peak %d kB (growth %s), %s system calls per transaction file\n' "$size" "${peak_kb[$size]}" "$growth" "${calls_per_file[$size]:-not counted}"
  previous=$size
done
