#!/usr/bin/env bash
# Every C++ file of the tree is laid out as .clang-format says, so that a
# change shows only what it changes. Formatters of another major version
# lay some lines out differently: the check is made with the one the
# tree was formatted with, and skipped (saying so) with any other.
#
#   format_check.sh CLANG_FORMAT SOURCE_DIR
set -euo pipefail
formatter=$1
cd "$2"
wanted=14
version=$("$formatter" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ "$version" != "$wanted" ]; then
    echo "format: clang-format $version here, the tree keeps the layout of clang-format $wanted: not checked"
    exit 77
fi
mapfile -t files < <(find src assets tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
differ=()
for file in "${files[@]}"; do
    "$formatter" --dry-run --Werror "$file" >/dev/null 2>&1 || differ+=("$file")
done
if [ ${#differ[@]} -gt 0 ]; then
    printf 'format: %s differs from .clang-format (clang-format -i it)\n' "${differ[@]}"
    exit 1
fi
echo "format: ${#files[@]} files as .clang-format lays them out"
