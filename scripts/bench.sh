#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs built into BUILD/bench, then every bench/*.sh.
#   scripts/bench.sh [build folder]
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative build folder is taken from the source tree, an absolute one as it is.
case $build in /*) ;; *) build=$root/$build ;; esac
status=0
for program in "$build"/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" || status=1
done
for script in "$root"/bench/*.sh; do
  [ -x "$script" ] || continue
  echo "== bench/$(basename "$script")"
  "$script" "$build" || status=1
done
exit $status
