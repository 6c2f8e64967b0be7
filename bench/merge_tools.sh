#!/usr/bin/env bash
# recupdate and capupdate at their floor, each beside its reference in the
# same run, on real files copied fresh before every run (no hard links):
#   recupdate            beside cat of its inputs plus rm of the transaction files
#   capupdate (one pass) beside sort --parallel=1 of its response lines (LC_ALL=C)
#   capupdate 3, 1000    beside capupdate's one pass, and beside their floor:
#                        the same capture files claimed, read and deleted by
#                        the cheapest means (claim_delete_floor)
# plus recupdate's peak memory and system calls per transaction file. The
# commands of one size run interleaved, REPEAT times each (default 5), and
# each figure is the median; the growth exponent is given between sizes.
# A second build (BEFORE=DIR, its bin/ holding older binaries) runs beside.
# recupdate is timed up to REC_MAX transaction files and its system calls
# counted up to STRACE_MAX (strace slows it tenfold); its peak memory is
# measured at every size.
#
#   bench/merge_tools.sh [BUILD_DIR]     SIZES="10000 100000 1000000" BEFORE=...
#                                        TOOLS="recupdate capupdate"
set -euo pipefail
source "$(dirname "$0")/lib/generate_lab.sh"

build=${1:-build}
bin=$(cd "$build/bin" && pwd)
before=${BEFORE:+$(cd "$BEFORE/bin" && pwd)}
sizes=${SIZES:-10000 100000 1000000}
repeat=${REPEAT:-5}
rec_max=${REC_MAX:-1000000}
tools=${TOOLS:-recupdate capupdate}
# Without recupdate no transaction file is made, timed or counted.
with_recupdate=0
[[ " $tools " == *" recupdate "* ]] && with_recupdate=1
((with_recupdate)) || rec_max=0
strace_max=${STRACE_MAX:-100000}
for tool in recupdate capupdate; do
  [[ -x $bin/$tool ]] || { echo "no $bin/$tool" >&2; exit 1; }
done

work=$(mktemp -d /tmp/tarvo-merge-XXXXXX)
trap 'rm -rf "$work"' EXIT

# generate DIR FILES: FILES transaction files of FILES/10 students (when
# recupdate is timed), and FILES/100 capture files of 100 responses.
generate() { generate_lab "$1" "$2" "$with_recupdate"; }

# fresh LAB KEPT [KIND]: LAB becomes a copy of KEPT made of real files; with
# KIND "cap" of KEPT-cap, the tree without the transaction files (capupdate
# runs after recupdate).
fresh() {
  rm -rf "$1"
  if [[ ${3:-} == cap ]]; then cp -r "$2-cap" "$1"; else cp -r "$2" "$1"; fi
  sync -f "$1" 2> /dev/null || true
}

seconds_of() { # seconds_of COMMAND...: runs it in the lab, prints seconds
  local start end
  start=$(date +%s.%N)
  (cd "$lab" && "$@" > /dev/null 2>&1) || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
median() { sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

cat_and_rm() { # the floor of recupdate: read every input, delete the transaction files
  { echo TARVO/TRANSACT/ROLL; find TARVO/RECORDS -maxdepth 1 -type f; } | xargs -d '\n' cat > /dev/null
  find TARVO/TRANSACT -maxdepth 1 -name '*.REC' -print0 | xargs -0 cat > /dev/null
  find TARVO/TRANSACT -maxdepth 1 -name '*.REC' -delete
}
sort_lines() { LC_ALL=C sort --parallel=1 "$work/responses" -o /dev/null; }

# The commands of a size: "name|prepare|command".
commands() {
  if ((size <= rec_max)); then
    echo "cat+rm|rec|cat_and_rm"
    echo "recupdate|rec|$bin/recupdate"
    [[ -n $before ]] && echo "recupdate (before)|rec|$before/recupdate"
  fi
  echo "sort|none|sort_lines"
  echo "capupdate|cap|$bin/capupdate"
  echo "capupdate 3|cap|$bin/capupdate 3"
  echo "capupdate 1000|cap|$bin/capupdate 1000"
  [[ -x $bin/claim_delete_floor ]] && echo "floor|cap|$bin/claim_delete_floor TARVO/TRANSACT"
  if [[ -n $before ]]; then
    echo "capupdate (before)|cap|$before/capupdate"
    echo "capupdate 1000 (before)|cap|$before/capupdate 1000"
  fi
  # Quadratic before: only where it ends in minutes.
  if [[ -n $before && $size -le ${BEFORE_BATCH_MAX:-100000} ]]; then
    echo "capupdate 3 (before)|cap|$before/capupdate 3"
  fi
}

declare -A seconds peak calls
for size in $sizes; do
  kept=$work/kept-$size
  lab=$work/lab
  echo "Generating $size transaction files ..." >&2
  generate "$kept" "$size"
  cp -r "$kept" "$kept-cap"
  find "$kept-cap/TARVO/TRANSACT" -name '*.REC' -delete
  find "$kept/TARVO/TRANSACT" -name '*.CAP' -print0 | xargs -0 cat | grep '^T' > "$work/responses"
  echo "  $(wc -l < "$work/responses") responses; load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
  mapfile -t rows < <(commands)
  declare -A times=()
  # Each round starts one command later, so that no command always runs
  # right after the same one (a run of rm leaves the disk busy for the next).
  for ((i = 0; i < repeat; i++)); do
    for ((k = 0; k < ${#rows[@]}; k++)); do
      row=${rows[$(((k + i) % ${#rows[@]}))]}
      IFS='|' read -r name prepare command <<< "$row"
      if [[ $prepare != none ]]; then fresh "$lab" "$kept" "$prepare"; else mkdir -p "$lab"; fi
      read -r -a words <<< "$command"
      times[$name]+="$(seconds_of "${words[@]}") "
    done
  done
  for row in "${rows[@]}"; do
    IFS='|' read -r name _ _ <<< "$row"
    seconds[$size,$name]=$(tr ' ' '\n' <<< "${times[$name]}" | grep . | median)
  done
  # Peak memory and system calls, untimed.
  for tool in "$bin" ${before:+"$before"}; do
    ((with_recupdate)) || continue
    fresh "$lab" "$kept" rec
    peak[$size,$tool]=$(cd "$lab" && /usr/bin/time -f %M "$tool/recupdate" 2>&1 > /dev/null | tail -1)
    if ((size <= strace_max)) && command -v strace > /dev/null; then
      fresh "$lab" "$kept" rec
      total=$(cd "$lab" && strace -f -c -o "$work/calls" "$tool/recupdate" > /dev/null 2>&1; awk '$NF == "total" { print $(NF-2) }' "$work/calls")
      calls[$size,$tool]=$(echo "scale=2; ${total:-0} / $size" | bc)
    fi
  done
  rm -rf "$kept" "$kept-cap" "$lab"
done

echo
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; median of $repeat, interleaved"
printf '%-9s %-26s %9s %-16s %9s %7s %7s\n' size command seconds reference seconds ratio growth
previous=""
for size in $sizes; do
  for row in "recupdate|cat+rm" "recupdate (before)|cat+rm" "capupdate|sort" "capupdate (before)|sort" \
    "capupdate 3|capupdate" "capupdate 3 (before)|capupdate (before)" \
    "capupdate 1000|capupdate" "capupdate 1000 (before)|capupdate (before)" \
    "floor|capupdate" "capupdate 3|floor" "capupdate 1000|floor"; do
    IFS='|' read -r name reference <<< "$row"
    t=${seconds[$size,$name]:-}; r=${seconds[$size,$reference]:-}
    [[ -n $t && -n $r ]] || continue
    growth="-"
    if [[ -n $previous && -n ${seconds[$previous,$name]:-} ]]; then
      growth=$(awk -v a="${seconds[$previous,$name]}" -v b="$t" -v n="$previous" -v m="$size" \
        'BEGIN { if (a > 0 && b > 0) printf "%.2f", log(b / a) / log(m / n); else print "-" }')
    fi
    printf '%-9s %-26s %9.3f %-16s %9.3f %6.2fx %7s\n' "$size" "$name" "$t" "$reference" "$r" \
      "$(echo "scale=4; $t / $r" | bc)" "$growth"
  done
  for tool in "$bin" ${before:+"$before"}; do
    ((with_recupdate)) || continue
    label=after; [[ $tool == "$before" ]] && label=before
    printf '%-9s recupdate (%s): peak %s kB, %s system calls per transaction file\n' \
      "$size" "$label" "${peak[$size,$tool]}" "${calls[$size,$tool]:-?}"
  done
  previous=$size
done
