#!/usr/bin/env bash
# Fails on a source file that clang-format (with the committed .clang-format)
# would change, and names it.
#   scripts/check-format.sh            every C++ file git tracks
#   scripts/check-format.sh FILE...    the files given
# Hand-laid tables stand between `// clang-format off` and `// clang-format on`.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
    exit 2
fi

if [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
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
