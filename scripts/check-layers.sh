#!/usr/bin/env bash
# Fails when a file includes a module above its own. The layer order, lowest
# first, is the line "Layers:" of the README's Layout section; its modules are
# common/<dir>, lesson, player/<dir> and tools (a player file outside a module
# directory counts as the top player module). No tool includes player/.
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
top_player=""
for layer in "${layers[@]}"; do
    case $layer in player/*) top_player=$layer ;; esac
done

# The module of a path (in $module): common/<dir>, lesson, player/<dir> or
# tools; empty for anything else.
module_of() {
    local rest
    case $1 in
        common/*/*) rest=${1#common/}; module=common/${rest%%/*} ;;
        lesson/*) module=lesson ;;
        player/*/*) rest=${1#player/}; module=player/${rest%%/*} ;;
        player/*) module=$top_player ;;
        tools/*) module=tools ;;
        *) module="" ;;
    esac
}

up=0
pairs=""
while IFS= read -r hit; do
    file=${hit%%:*}
    included=${hit#*:#include \"}
    included=${included%%\"*}
    module_of "$file"
    from=$module
    module_of "$included"
    target=$module
    [ -z "$target" ] && continue
    [ "$from" = "$target" ] && continue
    # The tools stand on the lesson library beside the player, never on it.
    if [ "$from" = tools ] && [ "${target%%/*}" = player ]; then
        pairs+="$file includes $included (a tool includes the player)"$'\n'
        up=$((up + 1))
        continue
    fi
    if [ -z "${rank[$from]+x}" ] || [ -z "${rank[$target]+x}" ]; then
        echo "check-layers: $file: module '$from' or '$target' is not in the layer line" >&2
        up=$((up + 1))
        continue
    fi
    if [ "${rank[$target]}" -gt "${rank[$from]}" ]; then
        pairs+="$file includes $included (above $from)"$'\n'
        up=$((up + 1))
    fi
done < <(grep -rE '^#include "(common|lesson|player|tools)/' common lesson player tools \
             --include='*.h' --include='*.cpp')

if [ "${1:-}" = "--count" ]; then
    echo "$up"
    exit 0
fi
if [ "$up" -ne 0 ]; then
    printf '%s' "$pairs" >&2
    echo "check-layers: $up include(s) point up the layers" >&2
    exit 1
fi
