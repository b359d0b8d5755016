#!/usr/bin/env bash
# Sending through the program's main window: random practice groups sent with Translate > Text for 120 s
# at 50/50 wpm and at 13/25 wpm (Farnsworth), played through the real sound output into a sound
# server's null sink and recorded from its monitor; then keys typed under Translate > Keyboard. Prints,
# one figure a line, the errors of the mark and space lengths against the timing model, the program's
# CPU use while sending (audio thread included), how far each echo into the code window and the end of
# the sending are from their sound (on the recording's clock), the click to the first tone, a Pause in
# the middle of a text (Pause to silence, Start to sound, nothing skipped), the longest block of the
# window's thread (also with the sound server stopped mid-text, kill -STOP: the program must go on, say
# once that sound stopped, and sound again at the next text), the CPU use while idle and while
# Translate > Keyboard waits, the time from a key press to its tone's onset, the marks and spaces of keys
# typed ahead against their keying, from the moment a delayed sound is due to its onset, and from the
# moment a pressed character panel's sound is due to its onset, and from a live key's press (sending
# practice) to its tone's onset. Then, from outside the program: the real
# program on an X server of its own (Xvfb), Alt+P and Alt+S and clicks on Pause and Start sent through the
# X server (xdotool) at random moments, and their effect read from the sound server's monitor: key to
# silence, key to sound after Start, click to silence and click to sound after Start, at 13/25 and 50/50
# wpm; and keys typed under Translate > Keyboard from the X server, the program's CPU use and each key event
# to its tone. The presses' times and the recording's time base are both read on CLOCK_MONOTONIC (press_x
# checks that platform::SteadyClock is that clock), each press's just before its command goes to xdotool.
#   bench/sending.sh [build folder]      BENCH_SECONDS=n sets the length of each text (default 120),
#                                        KEYS=n the number of typed keys (default 30),
#                                        PANELS=n the number of panel presses (default 10),
#                                        PRESSES=n the Pause and Start pairs of each X run (default 60
#                                        at 13/25 wpm, 130 at 50/50), KEY_SECONDS=n the typing time
#                                        of the X keys (default 60)
# Starts a private sound server unless PULSE_SERVER names one (which must have a sink "nullsink").
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative build folder is taken from the source tree, an absolute one as it is.
case $build in /*) ;; *) build=$root/$build ;; esac
tools="$build/bench"
for tool in send_text record_monitor analyse_keying analyse_key_latency analyse_echo play_pieces write_options \
  press_x analyse_presses; do
  [ -x "$tools/$tool" ] || { echo "no $tool in $tools: build first" >&2; exit 1; }
done
[ -n "${PULSE_SERVER:-}" ] || exec "$root/scripts/sound-server.sh" run "$0" "$@"
# $work, removed at exit; start_recording NAME, stop_recording; $program and $xserver stopped at exit
source "$root/bench/recording.sh"
export QT_QPA_PLATFORM=offscreen
seconds=${BENCH_SECONDS:-120}
keys=${KEYS:-30}

status=0
echo "machine load: $(uptime | sed 's/.*load average/load average/')"
for speeds in 50/50 13/25; do
  code=${speeds%/*}
  char=${speeds#*/}
  name="text ${speeds} wpm"
  start_recording "text$code"
  "$tools/send_text" --code "$code" --char "$char" --seconds "$seconds" --expected "$work/text$code.keying" \
    --echoes "$work/text$code.echoes" >"$work/text$code.txt"
  stop_recording
  echo "sending: random groups at $speeds wpm with Translate > Text, $(grep '^sending time' "$work/text$code.txt" | cut -d' ' -f3-)"
  "$tools/analyse_keying" "$work/text$code.raw" "$work/text$code.keying" |
    grep -E '^(marks|spaces|mark length|space length)' | sed "s|^|$name |" || status=1
  grep -E '^(cpu use|cpu use of the sending thread|sender .*|underruns):' "$work/text$code.txt" | sed "s|^|$name |"
  "$tools/analyse_echo" "$work/text$code.raw" "$work/text$code.time" "$work/text$code.keying" \
    "$work/text$code.echoes" | sed "s|^|$name |" || status=1
done

for speeds in 50/50 13/25; do
  code=${speeds%/*}
  char=${speeds#*/}
  name="pause ${speeds} wpm"
  start_recording "pause$code"
  "$tools/send_text" --code "$code" --char "$char" --seconds 20 --expected "$work/pause$code.keying" \
    --echoes "$work/pause$code.echoes" --pause-at 8 >"$work/pause$code.txt"
  stop_recording
  grep -E '^longest block' "$work/pause$code.txt" | sed "s|^|$name |"
  "$tools/analyse_echo" "$work/pause$code.raw" "$work/pause$code.time" "$work/pause$code.keying" \
    "$work/pause$code.echoes" | sed "s|^|$name |" || status=1
done

"$tools/send_text" --idle 30 | grep -E '^cpu' || status=1
# Only a server of our own may be stopped.
if [ -n "${VNTL_OWN_SOUND_SERVER_PID:-}" ]; then
  "$tools/send_text" --stall-server "$VNTL_OWN_SOUND_SERVER_PID" |
    grep -E '^(text sent|longest block|sound stopped|next text)' | sed 's|^|stopped server |' || status=1
fi
(cd "$work" && "$tools/send_text" --keyboard-wait 30) | grep -E '^cpu' || status=1

start_recording keys
"$tools/send_text" --keys "$keys" --key-times "$work/keys.times" >"$work/keys.txt"
stop_recording
echo "typing: $keys keys with Translate > Keyboard, one every 0.6 s"
"$tools/analyse_key_latency" "$work/keys.raw" "$work/keys.time" "$work/keys.times" | sed 's|^|keyboard |' ||
  status=1

# Keys typed ahead: the first alone, the rest 10 ms apart while it sounds; they must follow each other
# with the spacing of their keying, to the sample.
start_recording ahead
"$tools/send_text" --code 20 --char 20 --type-ahead "PARIS PARIS CQ DE VNTL" --expected "$work/ahead.keying" \
  >"$work/ahead.txt"
stop_recording
echo "typed ahead: \"PARIS PARIS CQ DE VNTL\" typed with Translate > Keyboard while its first key sounds, 20 wpm"
"$tools/analyse_keying" "$work/ahead.raw" "$work/ahead.keying" |
  grep -E '^(marks|spaces|mark length|space length)' | sed 's|^|typed ahead |' || status=1
grep -E '^cpu use:' "$work/ahead.txt" | sed 's|^|typed ahead |'

start_recording delayed
"$tools/play_pieces" --pieces 10 --ahead 0.2 --due-times "$work/delayed.times" >/dev/null
stop_recording
echo "delayed sounds: 10 tones, each due 200 ms after it was asked for"
"$tools/analyse_key_latency" "$work/delayed.raw" "$work/delayed.time" "$work/delayed.times" |
  sed -e 's|^key presses|sounds|' -e 's|key press to tone onset|due moment to tone onset|' -e 's|^|delayed |' ||
  status=1

# The live key of sending practice: pressed and released at random moments, its tone from the sound.
start_recording live
"$tools/play_pieces" --pieces 40 --live 1 --due-times "$work/live.times" >/dev/null
stop_recording
echo "live key: 40 presses of a key held 60-140 ms, one every 250-330 ms, the output in its interactive mode"
"$tools/analyse_key_latency" "$work/live.raw" "$work/live.time" "$work/live.times" |
  sed -e 's|^key presses|live key presses|' -e 's|^key press to tone onset|live key press to tone onset|' ||
  status=1

# A file named on the command line: from the program's start to its first tone.
printf 'E\n' >"$work/start.txt"
start_recording start
"$tools/send_text" --print-now >"$work/start.times"
(cd "$work" && timeout 5 "$build/vntlw" "$work/start.txt" /S:13 >/dev/null 2>&1) || true
stop_recording
echo "start: the program started with a file of one E to send"
"$tools/analyse_key_latency" "$work/start.raw" "$work/start.time" "$work/start.times" 2>/dev/null |
  grep -E 'largest' | sed -e 's|^key press to tone onset largest|start of the program to its first tone|' ||
  status=1

panels=${PANELS:-10}
start_recording panels
"$tools/send_text" --panels "$panels" --panel-times "$work/panels.times" >"$work/panels.txt"
stop_recording
echo "panels: the E panel of the Custom Selection dialog pressed $panels times, one a second"
"$tools/analyse_key_latency" "$work/panels.raw" "$work/panels.time" "$work/panels.times" |
  sed -e 's|^key presses|panel presses|' -e 's|^key press to tone onset|panel sound due (press + 200 ms) to tone onset|' ||
  status=1
# The real program under an X server of its own, pressed from outside. Each run starts the program with a
# text of one letter (O at 13/25 wpm, whose character gap is long; M and a space at 50/50, where only a
# word gap is long enough to press into), so that every whole mark has one length and a Start after a
# Pause between characters sounds the next character at once, whatever the resume rule. The sending runs
# between presses for at least a character, for a random time that spans one more, so that the presses
# fall at random moments of the characters; the hold outlasts any gap. The first Pause comes 3 s after
# the start, with no click before it.
start_xserver
# Where the buttons are in the window, laid out on the same display.
centres=$(QT_QPA_PLATFORM=xcb "$tools/send_text" --button-centres)
read -r _ pauseDx pauseDy <<<"$(grep '^PauseBitBtn' <<<"$centres")"
read -r _ startDx startDy <<<"$(grep '^StartBitBtn' <<<"$centres")"
for speeds in 13/25 50/50; do
  code=${speeds%/*}
  char=${speeds#*/}
  # Enough presses for some 20 in a tone and 20 in the last wait of a gap.
  if [ "$code" = 13 ]; then
    unit=O run=0.6,1.6 hold=1.0 presses=${PRESSES:-60}
  else
    unit="M " run=0.3,0.7 hold=0.4 presses=${PRESSES:-130}
  fi
  for how in key click; do
    name="x$how$code"
    mkdir -p "$work/$name"
    "$tools/write_options" --code "$code" --char "$char" --left 40 --top 40 --out "$work/$name/vntlw.def" \
      >"$work/$name/gaps.txt"
    # The waits of a gap before its last one, which a Start after a Pause there would still play.
    lead=$(sed -n 's/^element gap: //p' "$work/$name/gaps.txt")
    [ "${#unit}" = 1 ] || lead=$((lead + $(sed -n 's/^character gap: //p' "$work/$name/gaps.txt")))
    # Lines of 100 characters, all of which are sent; enough of them for every press.
    line=$(printf "%0.s$unit" $(seq 1 $((100 / ${#unit}))))
    for _ in $(seq 1 8); do echo "$line"; done >"$work/$name/text.txt"
    start_recording "$name"
    (cd "$work/$name" && QT_QPA_PLATFORM=xcb exec "$build/vntlw" text.txt >/dev/null 2>&1) &
    program=$!
    sleep 3
    click=()
    if [ "$how" = click ]; then
      # Where the window is once the options file has placed it (no window manager: no frame).
      read -r x y < <(eval "$(xdotool search --sync --onlyvisible --name '^Vantrel$' getwindowgeometry --shell)"
        echo "$X $Y")
      click=(--click "$((x + pauseDx)),$((y + pauseDy)),$((x + startDx)),$((y + startDy))")
    fi
    "$tools/press_x" --cycles "$presses" --seed "$code" --run "$run" --hold "$hold" --times "$work/$name.times" \
      "${click[@]}" || status=1
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=""
    stop_recording
    echo "$how presses: the real program under X at $speeds wpm, Pause and Start $presses times at random moments"
    "$tools/analyse_presses" "$work/$name.raw" "$work/$name.time" "$work/$name.times" "$lead" |
      sed -e "s|^to |$how to |" -e "s|^|$how $speeds wpm |" || status=1
  done
done
# Translate > Keyboard in the real program under X: Alt+T K, then the key E typed through the X server
# every 250 to 330 ms at 20/20 wpm (each key's sound has ended when the next comes). The CPU use of the
# whole program over that time (user and system time of all its threads, read from /proc) and, from
# the monitor, each X key event to its tone's onset.
typing=${KEY_SECONDS:-60}
mkdir -p "$work/xkeyboard"
"$tools/write_options" --code 20 --char 20 --left 40 --top 40 --out "$work/xkeyboard/vntlw.def" >/dev/null
(cd "$work/xkeyboard" && QT_QPA_PLATFORM=xcb exec "$build/vntlw" >/dev/null 2>&1) &
program=$!
# The title window goes after 8 s; with no window manager the main window is given the focus by hand.
sleep 9
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vantrel$' | head -n 1)
xdotool windowfocus --sync "$window"
xdotool key --delay 100 alt+t k
sleep 3 # Translate > Keyboard settles
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }
start_recording xkeys
before=$(cpu_ticks)
started=$(date +%s.%N)
"$tools/press_x" --cycles "$(awk -v s="$typing" 'BEGIN { printf "%d", s / 0.29 }')" --seed 3 --run 0.25,0.33 \
  --type e --times "$work/xkeys.times" || status=1
after=$(cpu_ticks)
ended=$(date +%s.%N)
stop_recording
kill "$program"
wait "$program" 2>/dev/null || true
program=""
echo "X keys: E typed from the X server under Translate > Keyboard at 20/20 wpm for $typing s, one every 250-330 ms"
awk -v b="$before" -v a="$after" -v t="$(getconf CLK_TCK)" -v s="$started" -v e="$ended" \
  'BEGIN { printf "X keys cpu use of the program: %.2f %%\n", 100 * (a - b) / t / (e - s) }'
"$tools/analyse_key_latency" "$work/xkeys.raw" "$work/xkeys.time" "$work/xkeys.times" |
  sed -e 's|^key press to tone onset|X key event to tone onset|' -e 's|^|X keys |' || status=1
kill "$xserver"
xserver=""
exit $status
