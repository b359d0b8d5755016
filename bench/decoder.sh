#!/usr/bin/env bash
# The decoder of keying on 10 000 made-up characters per run: exact keying at every speed from 5 to 50 wpm,
# and keying with every mark and gap jittered by up to 20 % at 10, 20 and 30 wpm and drifting from 10 to 30.
#   bench/decoder.sh [build folder]
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
tool="$root/$build/bench/decode_keying"
[ -x "$tool" ] || { echo "no tool at $tool: build it first" >&2; exit 1; }
"$tool"
