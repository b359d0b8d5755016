#!/usr/bin/env bash
# A private PulseAudio server with a null sink whose monitor can be recorded, for tests of real sound.
#   eval "$(scripts/sound-server.sh start DIR)"   starts it and prints the variables to export
#   scripts/sound-server.sh stop DIR              stops it
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder for the server}
case "$cmd" in
start)
  mkdir -p "$dir/config"
  chmod 700 "$dir"
  export XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir/config" PULSE_SERVER="unix:$dir/native"
  pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit --disable-shm=yes \
    -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    -L "module-null-sink sink_name=nullsink rate=48000 channels=1 format=s16le norewinds=1" \
    -L module-always-sink </dev/null >"$dir/server.log" 2>&1 &
  echo $! >"$dir/server.pid"
  for _ in $(seq 1 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  pactl info >/dev/null 2>&1 || { echo "sound server did not start; see $dir/server.log" >&2; exit 1; }
  pactl set-default-sink nullsink
  # A silent stream keeps the sink running, so that the first real client is not stalled.
  pacat -p --raw --format=s16le --rate=48000 --channels=1 --device=nullsink </dev/zero >/dev/null 2>&1 &
  echo $! >"$dir/keepalive.pid"
  echo "export XDG_RUNTIME_DIR='$dir' XDG_CONFIG_HOME='$dir/config' PULSE_SERVER='unix:$dir/native'"
  ;;
stop)
  for f in keepalive server; do
    [ -f "$dir/$f.pid" ] && kill "$(cat "$dir/$f.pid")" 2>/dev/null || true
    rm -f "$dir/$f.pid"
  done
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
