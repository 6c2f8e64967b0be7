#!/usr/bin/env bash
# Regenerates docs/labreport.png: the sample laboratory's past day (the demo
# tree after recupdate and capupdate 10) as labreport's HTML page, drawn by
# headless Chromium 1280 pixels wide, the whole page down to its last line.
#
#   scripts/labreport_screenshot.sh [BUILD_DIR] [OUT.png]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
out=${2:-$source_dir/docs/labreport.png}
bin=$(cd "$build/bin" && pwd)
browser=$(command -v chromium || command -v chromium-browser || true)
[[ -n $browser ]] || { echo "chromium is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d /tmp/tarvo-screenshot-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/demo" "$work/demo-lab"
(cd "$work/demo-lab" && "$bin/recupdate" > /dev/null && "$bin/capupdate" 10 > /dev/null &&
  "$bin/labreport" --html "$work/report.html" > /dev/null)

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --hide-scrollbars --user-data-dir="$work/profile")
if [[ $(id -u) -eq 0 ]]; then flags+=(--no-sandbox); fi
timeout 60 "$browser" "${flags[@]}" --window-size=1280,6000 --screenshot="$work/tall.png" \
  "file://$work/report.html" > /dev/null 2>&1

# The tall picture cut below the page's last line (PNG read and written with
# the standard library alone).
python3 - "$work/tall.png" "$out" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
pos, idat = 8, b''
while pos < len(data):
    size = struct.unpack('>I', data[pos:pos + 4])[0]
    kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + size]
    if kind == b'IHDR':
        width, height, depth, colour = struct.unpack('>IIBB', body[:10])
    elif kind == b'IDAT':
        idat += body
    pos += 12 + size
assert depth == 8 and colour in (2, 6), 'an 8-bit RGB or RGBA picture'
step = 3 if colour == 2 else 4
stride = width * step
raw, rows, previous, at = zlib.decompress(idat), [], bytearray(stride), 0
for _ in range(height):
    kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
    at += 1 + stride
    for x in range(stride):
        a = line[x - step] if x >= step else 0
        b = previous[x]
        c = previous[x - step] if x >= step else 0
        if kind == 1: line[x] = (line[x] + a) & 255
        elif kind == 2: line[x] = (line[x] + b) & 255
        elif kind == 3: line[x] = (line[x] + ((a + b) >> 1)) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(bytes(line))
    previous = line
last = len(rows) - 1
while last > 0 and rows[last].count(255) == stride:
    last -= 1
rows = rows[:min(len(rows), last + 24)]
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
picture = zlib.compress(b''.join(b'\0' + row for row in rows), 9)
open(sys.argv[2], 'wb').write(b'\x89PNG\r\n\x1a\n' +
    chunk(b'IHDR', struct.pack('>IIBBBBB', width, len(rows), 8, colour, 0, 0, 0)) +
    chunk(b'IDAT', picture) + chunk(b'IEND', b''))
print(f'{sys.argv[2]}: {width} x {len(rows)}')
PY
