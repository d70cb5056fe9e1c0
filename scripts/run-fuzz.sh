#!/bin/sh
# Runs every fuzz target of a fuzz build for a set time each:
#   sh scripts/run-fuzz.sh BUILD_DIR SECONDS
# Each target starts from its committed seed corpus (fuzz/corpus/<name>) and
# grows a working corpus in BUILD_DIR/fuzz-corpus/<name>; a crash, leak or
# time-out leaves its input in BUILD_DIR/fuzz-artifacts and fails the run.
set -u
build=${1:-build-fuzz}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
failed=0
mkdir -p "$build/fuzz-artifacts"
for name in protocol_line remote_config store_load; do
    program="$build/fuzz/${name}_fuzzer"
    if [ ! -x "$program" ]; then
        echo "run-fuzz: $program is not built" >&2
        failed=1
        continue
    fi
    work="$build/fuzz-corpus/$name"
    mkdir -p "$work"
    echo "== $name: $seconds s"
    if ! "$program" "$work" "$root/fuzz/corpus/$name" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-artifacts/$name-" 2>"$build/fuzz-$name.log"; then
        echo "run-fuzz: $name found a problem (see $build/fuzz-$name.log and $build/fuzz-artifacts)" >&2
        tail -40 "$build/fuzz-$name.log" >&2
        failed=1
    else
        grep -E "^stat::number_of_executed_units|^Done" "$build/fuzz-$name.log" || true
    fi
done
exit $failed
