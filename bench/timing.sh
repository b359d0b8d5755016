#!/usr/bin/env bash
# Timing of the real sound: the test pattern "ABC DEF" repeated for 60 s at 50/50 wpm (20 ms dots),
# played through the real sound output into a sound server's null sink and recorded from its monitor.
# Prints the errors of the mark and space lengths against the timing model, the tone's frequency error,
# the edges' 10-90 % rise time and the sending process's CPU use, one
# figure a line. The output plays in its relaxed latency mode, as Translate > Text sends.
#   bench/timing.sh [build folder]      BENCH_SECONDS=n sets the length (default 60), WPM=n the speed (50),
#                                       MODE=interactive the latency mode of typed keys
# Starts a private sound server unless PULSE_SERVER names one (which must have a sink "nullsink").
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative build folder is taken from the source tree, an absolute one as it is.
case $build in /*) ;; *) build=$root/$build ;; esac
tools="$build/bench"
[ -x "$tools/send_keying" ] && [ -x "$tools/analyse_keying" ] || { echo "no tools in $tools: build first" >&2; exit 1; }
[ -n "${PULSE_SERVER:-}" ] || exec "$root/scripts/sound-server.sh" run "$0" "$@"
# $work, removed at exit; start_recording NAME, stop_recording
source "$root/bench/recording.sh"
seconds=${BENCH_SECONDS:-60}
wpm=${WPM:-50}
mode=${MODE:-relaxed}

parec -d nullsink.monitor --format=s16le --rate=48000 --channels=1 --latency-msec=10 --raw >"$work/heard.raw" &
recorder=$!
# Recording first: wait until samples arrive.
for _ in $(seq 1 100); do
  [ -s "$work/heard.raw" ] && break
  sleep 0.05
done
"$tools/send_keying" --code "$wpm" --char "$wpm" --seconds "$seconds" --mode "$mode" \
  --expected "$work/model.keying" >"$work/send.txt"
sleep 0.3 # the recording's own latency
kill "$recorder"
wait "$recorder" 2>/dev/null || true
recorder=""

echo "sending: test pattern at $wpm/$wpm wpm, $mode latency, $(grep '^sending time' "$work/send.txt" | cut -d' ' -f3-)"
"$tools/analyse_keying" "$work/heard.raw" "$work/model.keying"
grep -E '^(cpu use|cpu use of the sending thread|underruns):' \
  "$work/send.txt"
