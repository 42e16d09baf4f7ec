#!/usr/bin/env bash
# Fails when any C++ source differs from .clang-format, and names the lines.
# Tables laid out by hand sit between `// clang-format off` and `on` guards.
#   scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
if [ ${#sources[@]} -eq 0 ]; then
    echo "check-format: no sources found" >&2
    exit 1
fi
if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "check-format: run clang-format -i on the files above" >&2
    exit 1
fi
echo "check-format: ${#sources[@]} files match .clang-format"
