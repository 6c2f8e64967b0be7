#!/usr/bin/env bash
# Fails when a player file includes a module above its own. The layer order,
# lowest first, is the line "Layers:" of the README's Layout section.
# Usage: scripts/check-layers.sh [--count]   (--count: print the number of
# upward include pairs instead of failing on the first list)
set -euo pipefail
cd "$(dirname "$0")/.."

order=$(grep -m1 -E '^ *Layers \(lowest first\):' README.md | sed 's/^[^:]*://; s/[`<]/ /g')
read -r -a layers <<<"$order"
if [ "${#layers[@]}" -eq 0 ]; then
    echo "check-layers: no 'Layers (lowest first):' line in README.md" >&2
    exit 2
fi
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

up=0
pairs=""
while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's|.*#include "player/([^/]+)/.*|\1|' <<<"${hit#*:}")
    from=$(sed -E 's|^player/([^/]+)/.*|\1|' <<<"$file")
    [ "$from" = "$target" ] && continue
    if [ -z "${rank[$from]+x}" ] || [ -z "${rank[$target]+x}" ]; then
        echo "check-layers: $file: module '$from' or '$target' is not in the layer line" >&2
        up=$((up + 1))
        continue
    fi
    if [ "${rank[$target]}" -gt "${rank[$from]}" ]; then
        pairs+="$file includes player/$target (above $from)"$'\n'
        up=$((up + 1))
    fi
done < <(grep -rE '^#include "player/[^/]+/' player/*/ --include='*.h' --include='*.cpp')

if [ "${1:-}" = "--count" ]; then
    echo "$up"
    exit 0
fi
if [ "$up" -ne 0 ]; then
    printf '%s' "$pairs" >&2
    echo "check-layers: $up include(s) point up the layers" >&2
    exit 1
fi
