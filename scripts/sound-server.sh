#!/usr/bin/env bash
# A private PulseAudio server with a null sink "nullsink" whose monitor can be recorded, for the tests and
# benchmarks of real sound.
#   scripts/sound-server.sh run COMMAND [ARGS...]   runs COMMAND with a server of its own, stopped after it,
#                                                   unless PULSE_SERVER already names one; exits as it did.
#                                                   The server's process is in VNTL_OWN_SOUND_SERVER_PID.
#   eval "$(scripts/sound-server.sh start DIR)"     starts one and prints the variables to export
#   scripts/sound-server.sh stop DIR                stops it
# A script that needs the server starts with
#   [ -n "${PULSE_SERVER:-}" ] || exec "$root/scripts/sound-server.sh" run "$0" "$@"
set -euo pipefail
cmd=${1:?run, start or stop}
shift
if [ "$cmd" = run ]; then
  [ $# -gt 0 ] || { echo "usage: $0 run COMMAND [ARGS...]" >&2; exit 2; }
  [ -z "${PULSE_SERVER:-}" ] || exec "$@"
  server=$(mktemp -d)
  trap '"$0" stop "$server/sound"; rm -rf "$server"' EXIT
  # Assigned first: a server that does not start ends the run here, with start's message.
  exports=$("$0" start "$server/sound")
  eval "$exports"
  # Only a server of the run's own may be stopped (kill -STOP) by what it runs.
  VNTL_OWN_SOUND_SERVER_PID=$(cat "$server/sound/server.pid")
  export VNTL_OWN_SOUND_SERVER_PID
  status=0
  "$@" || status=$?
  exit $status
fi
dir=${1:?folder for the server}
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
  # A loaded machine (a parallel build, CI) can take many seconds to start it; a server that died ends the wait.
  for _ in $(seq 1 300); do
    pactl info >/dev/null 2>&1 && break
    kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || break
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
  echo "usage: $0 run COMMAND... | start DIR | stop DIR" >&2
  exit 2
  ;;
esac
