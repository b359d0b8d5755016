#!/usr/bin/env bash
# The callsign sprint as a user plays it, measured from outside: the real program on an X server of its
# own (Xvfb) opens Translate > Callsign Sprint..., starts a sprint, and gets an answer and Enter through the
# X server (xdotool) once each call has sounded; the sound server's monitor shows when the next call
# begins. Prints, as "figure: value unit", the time from Enter to the next call's first tone (mean and
# largest). The presses' times and the recording's time base are both CLOCK_MONOTONIC (Python's
# time.monotonic and record_monitor's clock), each press's read just before its command goes to the one
# xdotool process.
#   bench/sprint.sh [build]      ANSWERS=n the answers given (default 12), WAIT=s the wait before each
#                                (default 4.5 s, enough for a call at the sprint's 50 to 28 wpm)
# Needs Xvfb, xdotool and python3. Starts a private sound server unless PULSE_SERVER names one (which
# must have a sink "nullsink").
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build=$root/$build ;; esac
tools="$build/bench"
for tool in record_monitor analyse_next_call; do
  [ -x "$tools/$tool" ] || { echo "no $tool in $tools: build first" >&2; exit 1; }
done
[ -n "${PULSE_SERVER:-}" ] || exec "$root/scripts/sound-server.sh" run "$0" "$@"
# $work, removed at exit; start_recording NAME, stop_recording; $program and $xserver stopped at exit
source "$root/bench/recording.sh"
answers=${ANSWERS:-12}
wait=${WAIT:-4.5}

echo "machine load: $(uptime | sed 's/.*load average/load average/')"
start_xserver
# A configuration and data folder of the run's own; the sprint starts at 50 wpm, one attempt a call, so
# that wrong answers bring calls of 50 wpm and slower, each over well within the wait.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CONFIG_HOME/vantrel"
printf 'start-wpm=50\ntone-hz=600\nattempts=1\n' >"$XDG_CONFIG_HOME/vantrel/sprint-settings.txt"
start_recording sprint
(cd "$work" && QT_QPA_PLATFORM=xcb exec "$build/vntlw" >/dev/null 2>&1) &
program=$!
# The title window (also "Vantrel") goes after 8 s.
xdotool search --sync --onlyvisible --name '^Vantrel$' >/dev/null
sleep 9
main=$(xdotool search --sync --onlyvisible --name '^Vantrel$' | head -1)
xdotool windowfocus --sync "$main" key alt+t key s
sprint=$(xdotool search --sync --onlyvisible --name '^Callsign Sprint$' | head -1)
xdotool windowfocus --sync "$sprint" key alt+s
python3 - "$answers" "$wait" "$work/enter.times" <<'PY'
import subprocess, sys, time
answers, wait, out = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
xdotool = subprocess.Popen(["xdotool", "-"], stdin=subprocess.PIPE, text=True)
with open(out, "w") as times:
    for _ in range(answers):
        time.sleep(wait)
        xdotool.stdin.write("type --delay 0 x\n")
        xdotool.stdin.flush()
        time.sleep(0.2)
        times.write("%.6f\n" % time.monotonic())
        xdotool.stdin.write("key Return\n")
        xdotool.stdin.flush()
    time.sleep(wait)
xdotool.stdin.close()
xdotool.wait()
PY
kill "$program"
wait "$program" 2>/dev/null || true
program=""
stop_recording
echo "sprint: the real program under X, $answers answers with Enter, each ${wait} s after the one before"
"$tools/analyse_next_call" "$work/sprint.raw" "$work/sprint.time" "$work/enter.times"
