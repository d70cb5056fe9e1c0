#!/bin/sh
# Lists the source files that do not match .clang-format and fails when there
# are any (`make format` rewrites them). CI runs it before the build.
cd "$(dirname "$0")/.." || exit 1
if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is not installed; nothing checked" >&2
    exit 1
fi
total=0
bad=0
for f in $(find platform foundation config flow actors bots items stats ui content render app tests bench \
        \( -name '*.cpp' -o -name '*.h' \) | sort); do
    total=$((total + 1))
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "$f"
        bad=$((bad + 1))
    fi
done
echo "$bad of $total files do not match .clang-format" >&2
[ "$bad" -eq 0 ]
