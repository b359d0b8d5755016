#!/usr/bin/env bash
# The Sending Exercise's sidetone, felt from outside: the main window on an X server of its own (Xvfb)
# with its Sending Exercise open and started with a straight key on Left Ctrl (sending_window), the key
# pressed and let go through the X server (xdotool) at random moments, and the sidetone recorded from the
# sound server's monitor. Prints the time from each press to the tone's onset and from each release to
# its end (the 50 % points of the soft edges), mean and largest. Presses' times and the recording's time
# base are both on CLOCK_MONOTONIC.
#   bench/keying.sh [build folder]      PRESSES=n sets the number of presses (default 40),
#                                       GAP=min,max the silence before each, in seconds (default 0.3,0.6;
#                                       past 2 s the output has stopped its stream between presses),
#                                       XVFB_DISPLAY=n the X display to take (default: a free one)
# Starts a private sound server unless PULSE_SERVER names one (which must have a sink "nullsink").
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build=$root/$build ;; esac
tools="$build/bench"
for tool in record_monitor sending_window press_key_x analyse_key_edges; do
  [ -x "$tools/$tool" ] || { echo "no $tool in $tools: build first" >&2; exit 1; }
done
[ -n "${PULSE_SERVER:-}" ] || exec "$root/scripts/sound-server.sh" run "$0" "$@"
source "$root/bench/recording.sh"
program=""
xserver=""
presses=${PRESSES:-40}

if [ -n "${XVFB_DISPLAY:-}" ]; then
  Xvfb ":$XVFB_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xserver=$!
  display=$XVFB_DISPLAY
  sleep 1
else
  mkfifo "$work/display.fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display.fifo" >"$work/xvfb.log" 2>&1 &
  xserver=$!
  read -r display <"$work/display.fifo"
fi
export DISPLAY=":$display"
(cd "$work" && QT_QPA_PLATFORM=xcb exec "$tools/sending_window" --seconds 600 >"$work/program.log" 2>&1) &
program=$!
exercise=$(xdotool search --sync --onlyvisible --name '^Sending Exercise$' | head -1)
xdotool windowfocus "$exercise"
sleep 1
start_recording keys
"$tools/press_key_x" --presses "$presses" --seed 5 --gap "${GAP:-0.3,0.6}" --times "$work/keys.times"
stop_recording
kill "$program"
wait "$program" 2>/dev/null || true
program=""
echo "straight key: Left Ctrl pressed $presses times through the X server into the Sending Exercise, after ${GAP:-0.3,0.6} s of silence each"
"$tools/analyse_key_edges" "$work/keys.raw" "$work/keys.time" "$work/keys.times"
