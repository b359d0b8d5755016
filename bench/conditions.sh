#!/usr/bin/env bash
# Band conditions in the running program, measured from outside: the real program sends a text at 50/50
# wpm with Translate > Text (a file named on its command line) through the real sound output into a
# private sound server, once clean and once with every band condition and an imperfect fist on (its
# conditions file in a configuration folder of its own). Prints, as `figure: value unit`, the CPU use of
# the whole process while it sends (user and system time from /proc over the wall time, audio thread
# included), and the sound server monitor's quietest 10 ms while it sends (sox's RMS trough): silence
# between the marks when clean, the band's noise when the conditions are on.
#   bench/conditions.sh [build folder]      BENCH_SECONDS=n sets how long each sending is measured (60)
# Starts a private sound server unless PULSE_SERVER names one (which must have a sink "nullsink").
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build=$root/$build ;; esac
tools="$build/bench"
for tool in record_monitor write_options; do
  [ -x "$tools/$tool" ] || { echo "no $tool in $tools: build first" >&2; exit 1; }
done
command -v sox >/dev/null || { echo "needs sox" >&2; exit 1; }
[ -n "${PULSE_SERVER:-}" ] || exec "$root/scripts/sound-server.sh" run "$0" "$@"
# $work, removed at exit; start_recording NAME, stop_recording; $program stopped at exit
source "$root/bench/recording.sh"
program=""
export QT_QPA_PLATFORM=offscreen
seconds=${BENCH_SECONDS:-60}
ticks=$(getconf CLK_TCK)

# The process's CPU time so far, in seconds (user and system, all its threads).
cpu_of() { awk -v hz="$ticks" '{ print ($14 + $15) / hz }' "/proc/$1/stat"; }

echo "machine load: $(uptime | sed 's/.*load average/load average/')"
status=0
for run in clean conditions; do
  folder="$work/$run"
  mkdir -p "$folder/config/vantrel"
  "$tools/write_options" --code 50 --char 50 --out "$folder/vntlw.def" >/dev/null
  if [ "$run" = conditions ]; then
    printf '%s\n' "noise = on" "snr-db = 6" "bandwidth-hz = 500" "fading-depth-db = 15" "fading-speed = fast" \
      "stations = 3" "station-level-db = -6" "crashes-per-minute = 30" "crash-level-db = 6" \
      "hum-percent = 10" "chirp-hz = 20" "jitter-percent = 10" "dash-ratio = 3.3" >"$folder/config/vantrel/conditions.txt"
  fi
  # Lines of 100 characters of groups: more than the measured time at 50 wpm.
  awk 'BEGIN { srand(7); set = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    for (l = 0; l < 40; l++) { line = ""
      for (g = 0; g < 16; g++) { w = ""; for (i = 0; i < 5; i++) w = w substr(set, int(rand() * 36) + 1, 1)
        line = line (g ? " " : "") w }
      print substr(line, 1, 100) } }' >"$folder/text.txt"
  start_recording "$run"
  (cd "$folder" && XDG_CONFIG_HOME="$folder/config" exec "$build/vntlw" text.txt >/dev/null 2>&1) &
  program=$!
  # The start and the first characters are left out of the measurement.
  sleep 3
  before=$(cpu_of "$program")
  start=$(date +%s.%N)
  sleep "$seconds"
  after=$(cpu_of "$program")
  end=$(date +%s.%N)
  kill "$program"
  wait "$program" 2>/dev/null || true
  program=""
  stop_recording
  awk -v a="$before" -v b="$after" -v s="$start" -v e="$end" -v run="$run" 'BEGIN {
    label = run == "clean" ? "clean" : "every band condition and a fist on"
    printf "cpu use of the whole program sending at 50/50 wpm, %s: %.2f %%\n", label, 100 * (b - a) / (e - s) }'
  trough=$(sox -t raw -r 48000 -e signed -b 16 -c 1 "$work/$run.raw" -n trim 3 -1 stats -w 0.01 2>&1 |
    awk '/RMS Tr dB/ { print $4 }')
  echo "quietest 10 ms of the sound heard, $run: $trough dBFS"
done
exit $status
