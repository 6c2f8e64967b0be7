#!/usr/bin/env bash
# labreport's HTML page in a real headless browser: it loads without script
# errors, its tables hold the figures of the text report, and a click on a
# column heading sorts the table. Skips (status 77) without chromium.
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
?Say yes
+yes;Good
-no;Not no
#T2
?Colour
+red|blue
T
dos "$lab/TARVO/CAPTURE/C1/L1" <<'T'
#T1
-:CD:maybe
-:EF:maybe
-:CD:no
+:AB:yes
+:CD:yes
+:EF:yes
#T2
-:CD:green
+:EF:red
T
dos "$lab/TARVO/RECORDS/AB" <<'T'
\TARVO\C1\L1:1000,2/2
T

(cd "$lab" && "$labreport" --html "$lab/report.html" > "$lab/report.txt")
grep -q ' T1 .* 6 .* 3 .* 50.0 .* 33.3' "$lab/report.txt" || { cat "$lab/report.txt"; echo "FAIL: text report"; exit 1; }

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$lab/profile" --enable-logging=stderr --v=0)
if [[ $(id -u) -eq 0 ]]; then flags+=(--no-sandbox); fi

# A click on "Responses" sorts the task table, smallest first; the page's
# own script then writes its sorted first cells into the title.
cat >> "$lab/report.html" <<'T'
<script>
window.addEventListener('load',function(){
  var table=document.querySelector('table.sortable'),th=table.querySelectorAll('th')[1];
  th.click();
  document.title='sorted:'+Array.prototype.map.call(table.tBodies[0].rows,function(r){return r.cells[0].textContent;}).join(',');
});
</script>
T
timeout 60 "$browser" "${flags[@]}" --dump-dom "file://$lab/report.html" > "$lab/dom.html" 2> "$lab/console.log" || {
  cat "$lab/console.log"; echo "FAIL: the browser did not load the page"; exit 1; }

fail=0
if grep -E 'Uncaught|CONSOLE\(.*(Error|error)' "$lab/console.log"; then echo "FAIL: script errors"; fail=1; fi
for cell in '<td>T1</td><td class="n">6</td><td class="n">3</td><td class="n">50.0</td><td class="n">33.3</td>' \
            '<td class="n">100</td>' '<code>-maybe</code>'; do
  grep -qF "$cell" "$lab/dom.html" || { echo "FAIL: the page lacks $cell"; fail=1; }
done
grep -qF '<title>sorted:T2,T1</title>' "$lab/dom.html" || { echo "FAIL: sorting by responses"; grep -o '<title>[^<]*' "$lab/dom.html"; fail=1; }
if ((fail)); then exit 1; fi
echo "labreport page: loaded, figures match, sorting works"
