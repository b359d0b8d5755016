#!/usr/bin/env bash
# A Pause never changes a letter: practice groups sent with Translate > Text of the main window through
# the real sound output into a sound server's null sink, with Pause and Start clicked at 30 random moments
# (in marks, element gaps, character and word gaps alike), at 50/50 and 13/25 wpm. The monitor is recorded
# and decoded from its mark and space lengths against the text, and the script prints, per speed, the
# letters that a Pause changed (heard otherwise, twice, or not at all; target 0) and the sound fragments
# shorter than an edge (target 0), with the signs that a Pause cut and that were sounded again whole.
#   bench/pause.sh [build folder]       PAUSES=n sets the number of pauses (default 30), SPEEDS the speeds
#                                       ("50/50 13/25"), PAUSE_SEED the moments, PAUSE_LIST=1 lists every
#                                       sign decoded, PAUSE_KEEP=DIR keeps the recordings and keyings
# Starts a private sound server unless PULSE_SERVER names one (which must have a sink "nullsink").
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative build folder is taken from the source tree, an absolute one as it is.
case $build in /*) ;; *) build=$root/$build ;; esac
tools="$build/bench"
for tool in send_text record_monitor analyse_pauses; do
  [ -x "$tools/$tool" ] || { echo "no $tool in $tools: build first" >&2; exit 1; }
done
[ -n "${PULSE_SERVER:-}" ] || exec "$root/scripts/sound-server.sh" run "$0" "$@"
# $work, removed at exit; start_recording NAME, stop_recording
source "$root/bench/recording.sh"
export QT_QPA_PLATFORM=offscreen
pauses=${PAUSES:-30}
status=0
for speeds in ${SPEEDS:-50/50 13/25}; do
  code=${speeds%/*}
  char=${speeds#*/}
  name="pauses ${speeds} wpm"
  start_recording "$code"
  # Enough text for every pause (1.65 s of sound before each on average, at most 3 s) and some after the
  # last.
  "$tools/send_text" --code "$code" --char "$char" --seconds $((pauses * 2 + 10)) --pauses "$pauses" \
    --pause-seed "${PAUSE_SEED:-20270102}" --expected "$work/$code.keying" >"$work/$code.txt"
  stop_recording
  echo "$name: $pauses pauses in $(grep '^sending time' "$work/$code.txt" | cut -d' ' -f3-) of sending"
  "$tools/analyse_pauses" "$work/$code.raw" "$work/$code.keying" ${PAUSE_LIST:+--list} | sed "s|^|$name |" || status=1
  [ -z "${PAUSE_KEEP:-}" ] || cp "$work/$code.raw" "$work/$code.keying" "$PAUSE_KEEP"/
done
exit $status
