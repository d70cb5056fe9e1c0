#!/bin/sh
# Runs every benchmark program of the build tree and merges their JSON output
# into one file, build/bench/results.json.
set -e
BUILD=${1:-build}
OUT="$BUILD/bench"
mkdir -p "$OUT/parts"
rm -f "$OUT"/parts/*.json
for b in "$OUT"/bench_*; do
    [ -x "$b" ] || continue
    name=$(basename "$b")
    echo "== $name"
    "$b" --benchmark_out="$OUT/parts/$name.json" --benchmark_out_format=json ${BENCH_ARGS:-}
done
python3 - "$OUT" <<'PY'
import json, sys, glob, os
out = sys.argv[1]
merged = {"benchmarks": []}
for f in sorted(glob.glob(os.path.join(out, "parts", "*.json"))):
    try:
        with open(f) as fh:
            data = json.load(fh)
    except (OSError, ValueError):
        continue  # a program with nothing to report (filtered out, or skipped)
    merged.setdefault("context", data.get("context"))
    for b in data.get("benchmarks", []):
        b["program"] = os.path.basename(f)[:-5]
        merged["benchmarks"].append(b)
with open(os.path.join(out, "results.json"), "w") as fh:
    json.dump(merged, fh, indent=1)
print("wrote", os.path.join(out, "results.json"), len(merged["benchmarks"]), "results")
PY
