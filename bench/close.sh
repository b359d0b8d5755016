#!/usr/bin/env bash
# How long the program takes to end once told to, with a sending under way (13 wpm), while the sound
# server answers and while it is stopped (kill -STOP): from SIGTERM, which ends the program as its close
# box does, to the end of the process, seen from outside.
#   bench/close.sh [build folder]      RUNS=n sets the number of runs of each case (default 5)
# Needs a sound server of its own (it stops it): starts one unless PULSE_SERVER names one.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative build folder is taken from the source tree, an absolute one as it is.
case $build in /*) ;; *) build=$root/$build ;; esac
program="$build/vntlw"
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
[ -n "${PULSE_SERVER:-}" ] || exec "$root/scripts/sound-server.sh" run "$0" "$@"
[ -n "${VNTL_OWN_SOUND_SERVER_PID:-}" ] || { echo "close.sh stops the sound server: give it one of its own" >&2; exit 1; }
work=$(mktemp -d)
pid=""
cleanup() {
  kill -CONT "$VNTL_OWN_SOUND_SERVER_PID" 2>/dev/null || true
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen
runs=${RUNS:-5}
for i in $(seq 20); do printf 'PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS\r\n'; done >"$work/text.txt"

# One run: prints the seconds from the signal to the end of the process.
close_once() {
  local stop=$1
  (cd "$work" && exec "$program" text.txt /S:13 >/dev/null 2>&1) &
  pid=$!
  sleep 2
  [ "$stop" = yes ] && kill -STOP "$VNTL_OWN_SOUND_SERVER_PID" && sleep 0.5
  local t0 t1
  t0=$(date +%s.%N)
  kill -TERM "$pid"
  while kill -0 "$pid" 2>/dev/null; do sleep 0.002; done
  t1=$(date +%s.%N)
  wait "$pid" 2>/dev/null || true
  pid=""
  kill -CONT "$VNTL_OWN_SOUND_SERVER_PID"
  echo "$t1 - $t0" | bc
}

for stop in no yes; do
  for i in $(seq "$runs"); do close_once "$stop"; done | sort -n |
    awk -v s="$stop" '{ v[NR] = $1 } END { printf "close while sending, sound server %s (median of %d runs): %.0f ms\n",
                                                    s == "yes" ? "stopped" : "answering", NR, v[int((NR + 1) / 2)] * 1000 }'
done
