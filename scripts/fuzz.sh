#!/usr/bin/env bash
# Runs every libFuzzer harness of a sanitizer build for a short while, each
# from a copy of its seed corpus, and fails on the first finding.
#
#   scripts/fuzz.sh BUILD_DIR [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS]}
seconds=${2:-20}
work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-fuzz-run.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Index builds keep records in the user's cache: give the harnesses folders
# of their own, never the real user's.
export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" \
  XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"

total=0
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "$work/$name"
  cp "$corpus"* "$work/$name/"
  log="$work/$name.log"
  if ! "$build/bin/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$work/" "$work/$name" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz_$name: FAILED (the input is copied into $build)" >&2
    cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$build/" 2>/dev/null || true
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  total=$((total + ${runs:-0}))
  echo "fuzz_$name: ${runs:-?} executions in ${seconds} s, no finding"
done
echo "fuzzing: $total executions in all"
