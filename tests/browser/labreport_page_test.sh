#!/usr/bin/env bash
# labreport's HTML page in a real headless browser: it loads without script
# errors, its tables hold the figures of the text report, a click on a
# column heading sorts the table, the lessons are headed by their titles,
# markers show as markers, the class view of eight lessons fits 1280 pixels
# without scrolling, and the page prints on A4 landscape. Skips (status 77)
# without chromium.
set -euo pipefail
labreport=$1
browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z $browser ]]; then
  echo "SKIP: chromium is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi

lab=$(mktemp -d)
trap 'rm -rf "$lab"' EXIT
mkdir -p "$lab/TARVO/TRANSACT/LOGFILES" "$lab/TARVO/RECORDS/ERRORS" "$lab/TARVO/CAPTURE/C1" "$lab/TARVO/C1"
dos() { sed 's/$/\r/' > "$1"; }
dos "$lab/TARVO/TRANSACT/ROLL" <<'T'
AB:Ann Berg:C1:K1:LOG
CD:Carl Dahl:C1:K1
EF:Eva Fors:C1:K1
T
dos "$lab/TARVO/TRANSACT/CLASSES" <<'T'
Class One:Ms Lind:K1
T
dos "$lab/TARVO/C1/L1.LSN" <<'T'
C Lesson one
#T1
?Say yes, and say it <BO>clearly<BO>
+yes;Good
-no;Not no
#T2
?Colour
+red|blue
T
# Seven more lessons with long titles for the class view's headings.
for n in 2 3 4 5 6 7 8; do
  printf 'C Lesson %d: a title much longer than a column of the class view\n#T1\n?Say yes\n+yes\n' "$n" |
    dos "$lab/TARVO/C1/L$n.LSN"
done
dos "$lab/TARVO/CAPTURE/C1/L1" <<'T'
#T1
-:CD:maybe
-:EF:maybe
-:CD:no
+:AB:yes
+:CD:yes
+:EF:yes
#T2
-:AB:<GIVEUP>
-:CD:green
-:EF:TIME EXPIRED
+:EF:red
T
dos "$lab/TARVO/RECORDS/AB" <<'T'
\TARVO\C1\L1:1000,2/2
T

(cd "$lab" && "$labreport" > "$lab/report.txt" && "$labreport" --html "$lab/report.html" > "$lab/summary.txt")
grep -q ' T1 .* 6 .* 3 .* 50.0 .* 33.3' "$lab/report.txt" || { cat "$lab/report.txt"; echo "FAIL: text report"; exit 1; }
[[ $(wc -l < "$lab/summary.txt") -eq 1 ]] || { cat "$lab/summary.txt"; echo "FAIL: more than a summary line"; exit 1; }

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$lab/profile" --enable-logging=stderr --v=0)
if [[ $(id -u) -eq 0 ]]; then flags+=(--no-sandbox); fi

# The page printed: A4 landscape is 842 x 595 points.
timeout 60 "$browser" "${flags[@]}" --print-to-pdf="$lab/report.pdf" --no-pdf-header-footer \
  "file://$lab/report.html" > /dev/null 2> "$lab/print.log" || { cat "$lab/print.log"; echo "FAIL: printing"; exit 1; }

# A click on "Responses" sorts the task table, smallest first; the page's
# own script then writes its sorted first cells into the title, with how
# wide the page is at a window 1280 pixels wide.
cat >> "$lab/report.html" <<'T'
<script>
window.addEventListener('load',function(){
  var table=document.querySelector('table.sortable'),th=table.querySelectorAll('th')[2];
  th.click();
  document.title='sorted:'+Array.prototype.map.call(table.tBodies[0].rows,function(r){return r.cells[0].textContent;}).join(',')+
    ' width:'+document.documentElement.scrollWidth+'/'+document.documentElement.clientWidth;
});
</script>
T
timeout 60 "$browser" "${flags[@]}" --window-size=1280,1000 --dump-dom "file://$lab/report.html" > "$lab/dom.html" 2> "$lab/console.log" || {
  cat "$lab/console.log"; echo "FAIL: the browser did not load the page"; exit 1; }

fail=0
if grep -E 'Uncaught|CONSOLE\(.*(Error|error)' "$lab/console.log"; then echo "FAIL: script errors"; fail=1; fi
for cell in '<td>T1</td><td class="question" title="Say yes, and say it clearly">Say yes, and say it clearly</td>' \
            '<td class="n">6</td><td class="n">3</td><td class="n">50.0&nbsp;%</td><td class="n">33.3&nbsp;%</td>' \
            '<td class="n">100&nbsp;%</td>' '<code>-maybe</code>' \
            'Lesson one<span class="path">\TARVO\C1\L1</span>' \
            '90–100&nbsp;%</text>' 'pass mark 70&nbsp;%</text>' '>50.0&nbsp;%</text>' \
            '<span class="marker" title="recorded by the player, not typed">GIVEUP</span>' \
            '<span class="marker" title="recorded by the player, not typed">TIME EXPIRED</span>' \
            '<span class="answer">maybe</span>' \
            "from the laboratory $lab." \
            '<dt>8.</dt><dd>Lesson 8: a title much longer than a column of the class view<span class="path">\TARVO\C1\L8</span></dd>'; do
  grep -qF "$cell" "$lab/dom.html" || { echo "FAIL: the page lacks $cell"; fail=1; }
done
grep -qE 'Made on [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2} ' "$lab/dom.html" || { echo "FAIL: no date"; fail=1; }
if grep -qF '>&lt;GIVEUP&gt;<' "$lab/dom.html"; then echo "FAIL: a marker shown as a typed answer"; fail=1; fi
title=$(grep -o '<title>[^<]*' "$lab/dom.html" | head -1)
[[ $title == '<title>sorted:T2,T1 width:'* ]] || { echo "FAIL: sorting by responses: $title"; fail=1; }
width=${title##* width:}  # the page's width / the window's, scroll bar left out
if ((${width%/*} > ${width#*/})); then echo "FAIL: the page scrolls sideways at 1280 pixels ($width)"; fail=1; fi
if ! grep -aqE '/MediaBox \[0 0 84[12][.0-9]* 59[45][.0-9]*\]' "$lab/report.pdf"; then
  echo "FAIL: not printed on A4 landscape"; grep -ao '/MediaBox[^]]*]' "$lab/report.pdf" | head -2; fail=1
fi
if ((fail)); then exit 1; fi
echo "labreport page: loaded, figures match, sorting works, fits 1280 px, prints on A4 landscape"
