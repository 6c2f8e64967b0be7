#!/usr/bin/env bash
# Fails on a source file that clang-format (with the committed .clang-format)
# would change, and names it.
#   scripts/check-format.sh            the files listed in scripts/formatted-files.txt
#   scripts/check-format.sh --all      every C++ file of the tree
#   scripts/check-format.sh FILE...    the files given
# Once the whole tree has been formatted, `--all` is the check to run: switch
# the test in tests/CMakeLists.txt to it and drop the list.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
    exit 2
fi

if [ "${1:-}" = "--all" ]; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
elif [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(grep -v '^\s*\(#\|$\)' scripts/formatted-files.txt)
fi

changed=0
for file in "${files[@]}"; do
    if ! clang-format --style=file "$file" | cmp -s - "$file"; then
        echo "check-format: clang-format would change $file" >&2
        changed=$((changed + 1))
    fi
done
if [ "$changed" -ne 0 ]; then
    echo "check-format: $changed file(s); run: clang-format -i --style=file FILE..." >&2
    exit 1
fi
