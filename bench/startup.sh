#!/usr/bin/env bash
# Start-up of the whole program to its main window shown, and its resident memory, under the offscreen
# platform. With a parameter there is no title window; VNTL_QUIT_AFTER_SHOW=1 makes the program end as
# soon as the window is shown.
#   bench/startup.sh [build folder]      RUNS=n sets the number of timed runs (default 30)
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative build folder is taken from the source tree, an absolute one as it is.
case $build in /*) ;; *) build=$root/$build ;; esac
program="$build/vntlw"
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen VNTL_QUIT_AFTER_SHOW=1
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}
runs=${RUNS:-30}

hyperfine --style none --warmup 3 --runs "$runs" --export-csv "$work/time.csv" "$program bench" >/dev/null 2>&1
# hyperfine's CSV: command,mean,stddev,median,user,system,min,max (seconds)
awk -F, 'NR == 2 { printf "startup time to main window (median): %.1f ms\n", $4 * 1000
                   printf "startup time to main window (mean): %.1f ms\n", $2 * 1000 }' "$work/time.csv"

for i in 1 2 3 4 5; do
  /usr/bin/time -f "%M" -o "$work/rss.$i" "$program" bench >/dev/null 2>&1
done
cat "$work"/rss.* | sort -n | awk '{ v[NR] = $1 } END { printf "resident memory (peak, median of %d runs): %.1f MB\n", NR, v[int((NR + 1) / 2)] / 1024 }'
