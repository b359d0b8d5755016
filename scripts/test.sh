#!/usr/bin/env bash
# Runs the whole test suite with CTest. Starts a private sound server for the tests of real sound
# unless one is already named in PULSE_SERVER.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
run_dir=$(mktemp -d)
started=0
cleanup() {
  [ "$started" -eq 1 ] && "$root/scripts/sound-server.sh" stop "$run_dir/sound"
  rm -rf "$run_dir"
}
trap cleanup EXIT
if [ -z "${PULSE_SERVER:-}" ]; then
  eval "$("$root/scripts/sound-server.sh" start "$run_dir/sound")"
  started=1
else
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$run_dir}
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd "$root/$build"
# Real-sound tests share one sound server: they run one at a time, after the rest.
ctest --output-on-failure -j "$(nproc)" -LE realsound
if ! ctest -N -L realsound | grep -q '^Total Tests: 0$'; then
  ctest --output-on-failure -L realsound
fi
