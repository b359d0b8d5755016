# Recording the sound server's monitor for the benchmark scripts, sourced by them once the sound server
# runs. Needs $tools (the built bench tools); makes $work, a folder of the script's own, and removes it at
# exit, stopping the parec that $recorder names and the program and X server that $program and $xserver
# name (each if set; both start empty).
work=$(mktemp -d)
recorder=""
program=""
xserver=""
cleanup() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null || true
  [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
  [ -n "${xserver:-}" ] && kill "$xserver" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Records the monitor into $work/$1.raw (with its time base in $work/$1.time) until stop_recording.
start_recording() {
  mkfifo "$work/$1.fifo"
  "$tools/record_monitor" "$work/$1.raw" "$work/$1.time" <"$work/$1.fifo" &
  monitor=$!
  # 10 ms blocks: with 5 ms ones the null sink's sample clock runs some 200 ppm fast against the steady
  # clock (10 ms: about 65 ppm), and the recording's time base, fixed by its latest part, puts the early
  # part of a long recording that much early.
  parec -d nullsink.monitor --format=s16le --rate=48000 --channels=1 --latency-msec=10 --raw >"$work/$1.fifo" &
  recorder=$!
  for _ in $(seq 1 100); do
    [ -s "$work/$1.raw" ] && break
    sleep 0.05
  done
}
stop_recording() {
  sleep 0.3 # the device's own latency
  kill "$recorder"
  wait "$recorder" 2>/dev/null || true
  recorder=""
  wait "$monitor" # ends with the pipe
}

# Starts an X server of the script's own (Xvfb) and exports its DISPLAY; stopped at exit.
start_xserver() {
  mkfifo "$work/display.fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display.fifo" >"$work/xvfb.log" 2>&1 &
  xserver=$!
  read -r display <"$work/display.fifo"
  export DISPLAY=":$display"
}
