# Recording the sound server's monitor for the benchmark scripts, sourced by them. Needs $work (a folder of
# the script's own) and $tools (the built bench tools); sets $recorder while parec runs, so that the
# script's cleanup can stop it.

# Records the monitor into $work/$1.raw (with its time base in $work/$1.time) until stop_recording.
start_recording() {
  mkfifo "$work/$1.fifo"
  "$tools/record_monitor" "$work/$1.raw" "$work/$1.time" <"$work/$1.fifo" &
  monitor=$!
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
