#!/usr/bin/env bash
# Runs the whole test suite with CTest. Starts a private sound server for the tests of real sound
# unless one is already named in PULSE_SERVER.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative build folder is taken from the source tree, an absolute one as it is.
case $build in /*) ;; *) build=$root/$build ;; esac
[ -n "${PULSE_SERVER:-}" ] || exec "$root/scripts/sound-server.sh" run "$0" "$@"
run_dir=$(mktemp -d)
trap 'rm -rf "$run_dir"' EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$run_dir}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd "$build"
# Real-sound tests share one sound server: they run one at a time, after the rest.
ctest --output-on-failure -j "$(nproc)" -LE realsound
if ! ctest -N -L realsound | grep -q '^Total Tests: 0$'; then
  ctest --output-on-failure -L realsound
fi
