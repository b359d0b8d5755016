#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60) from the seed corpus in
# fuzz/corpus, printing the executions of each as `figure: value unit`. A crash, a hang, a leak or a
# sanitizer report fails the run; the folder with the failing input is then kept and named.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
CXX=clang++ cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
work=$(mktemp -d)
status=0
for target in options textfile commandline history; do
  # The seeds stay as they are; what the fuzzer finds goes to a corpus of this run.
  mkdir -p "$work/$target"
  log="$work/$target.log"
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/$target-" "$work/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz_$target failed; its input and log are in $work:"
    tail -n 40 "$log"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "fuzz_$target executions: ${runs:-0} runs in $seconds s"
done
[ "$status" -eq 0 ] && rm -rf "$work"
exit $status
