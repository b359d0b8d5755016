#!/usr/bin/env bash
# Audio export: vntlw-render renders 20 000 characters of practice groups (groups of five letters and
# digits, ten to a line, from a fixed seed) at 20/20 wpm to WAV, to Ogg Vorbis, to MP3 and to WAV with every
# band condition on, and prints the audio seconds per CPU second and the peak memory, at that length and at
# twice it, as `figure: value unit`; then the marks of both timing models against their formulas. Then the
# peak memory (RSS, as /usr/bin/time gives it) of a render to /dev/null of one 400 MB line and of 50 MB of
# lines of groups, each ended by SIGINT after 10 s, and of a 400 MB line that sounds nothing (--no-pause)
# rendered to its end: memory must stay flat whatever the input.
#   bench/render.sh [build folder]      CHARS=n sets the length (default 20000); LINE_MB, LINES_MB and
#                                       MEMORY_SECONDS the sizes (400, 50) and the run time (10)
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative build folder is taken from the source tree, an absolute one as it is.
case $build in /*) ;; *) build=$root/$build ;; esac
program="$build/vntlw-render"
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chars=${CHARS:-20000}

groups() { # groups LENGTH > file: practice groups of at least LENGTH characters, spaces included
  awk -v want="$1" 'BEGIN {
    srand(1); set = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"; n = 0; line = ""; g = 0
    while (n < want) {
      w = ""; for (i = 0; i < 5; i++) w = w substr(set, int(rand() * 36) + 1, 1)
      if (g > 0) { line = line " "; n++ }
      line = line w; n += 5
      if (++g == 10) { print line; line = ""; g = 0 }
    }
    if (line != "") print line
  }'
}
groups "$chars" > "$work/text.txt"
groups $((2 * chars)) > "$work/text2.txt"

# run NAME OUTPUT INPUT: CPU seconds (user, system) and peak memory into $work/NAME
run() {
  local name=$1 output=$2 input=$3
  shift 3
  /usr/bin/time -f "%U %S %M" -o "$work/$name" "$program" --wpm 20 --cwpm 20 "$@" -o "$output" "$input"
}
# Every band condition and an imperfect fist.
conditions=(--snr 6 --bandwidth 500 --qsb 15,fast --qrm 3,-6 --qrn 30,6 --hum 10 --chirp 20 --jitter 10 --weight 3.3 --seed 1)
run wav "$work/out.wav" "$work/text.txt"
run mp3 "$work/out.mp3" "$work/text.txt"
run ogg "$work/out.ogg" "$work/text.txt"
run wavall "$work/outall.wav" "$work/text.txt" "${conditions[@]}"
run wav2 "$work/out2.wav" "$work/text2.txt"
/usr/bin/time -f "%U %S %M" -o "$work/stream" "$program" --wpm 20 --cwpm 20 "$work/text.txt" >/dev/null
# The WAV file's length is the text's; the MP3 file holds the same audio.
audio=$(soxi -D "$work/out.wav")

# figure LABEL SECONDS [SECONDS]: the audio seconds per CPU second
figure() { awk -v audio="$audio" -v cpu="$2" -v more="${3:-0}" -v label="$1" 'BEGIN {
  cpu += more; if (cpu <= 0) cpu = 0.01; printf "%s: %.0f x real time\n", label, audio / cpu }'; }
read -r wavUser wavSystem wavMemory < "$work/wav"
read -r mp3User mp3System mp3Memory < "$work/mp3"
read -r oggUser oggSystem _ < "$work/ogg"
read -r allUser allSystem _ < "$work/wavall"
read -r _ _ wav2Memory < "$work/wav2"
read -r streamUser streamSystem _ < "$work/stream"
awk -v audio="$audio" -v chars="$chars" 'BEGIN { printf "render audio length (%d characters at 20/20 wpm): %.0f s\n", chars, audio }'
figure "render WAV file, audio seconds per CPU second (user + system)" "$wavUser" "$wavSystem"
figure "render WAV file, audio seconds per CPU second (user only, without the kernel writing the file)" "$wavUser"
figure "render WAV stream to /dev/null, audio seconds per CPU second (user + system)" "$streamUser" "$streamSystem"
figure "render MP3 file, audio seconds per CPU second (user + system)" "$mp3User" "$mp3System"
figure "render Ogg Vorbis file (16 kHz), audio seconds per CPU second (user + system)" "$oggUser" "$oggSystem"
figure "render WAV file with every band condition on, audio seconds per CPU second (user + system)" \
  "$allUser" "$allSystem"
awk -v a="$wavMemory" -v b="$wav2Memory" -v c="$mp3Memory" -v n="$chars" 'BEGIN {
  printf "render peak memory, WAV, %d characters: %.1f MB\n", n, a / 1024
  printf "render peak memory, WAV, %d characters: %.1f MB\n", 2 * n, b / 1024
  printf "render peak memory, MP3, %d characters: %.1f MB\n", n, c / 1024 }'
rm -f "$work"/out*.wav "$work"/out.mp3 "$work"/out.ogg
"$build/bench/timing_models"

# Memory whatever the input: huge lines are read in parts, never held whole.
lineMb=${LINE_MB:-400}
linesMb=${LINES_MB:-50}
seconds=${MEMORY_SECONDS:-10}
groups $((linesMb * 1000000 * 10 / 11)) | head -c $((linesMb * 1000000)) > "$work/lines.txt"
# One line of as many bytes: the groups with their line ends turned to spaces, repeated.
for _ in $(seq $((lineMb / linesMb + 1))); do tr '\n' ' ' < "$work/lines.txt"; done > "$work/line.txt"
truncate -s $((lineMb * 1000000)) "$work/line.txt"
echo >> "$work/line.txt"
{ head -c $((lineMb * 1000000)) /dev/zero | tr '\0' '#'; echo; } > "$work/silent.txt"
# peak LABEL INPUT [OPTION]: the peak memory of a render of INPUT to /dev/null, ended after $seconds.
peak() {
  /usr/bin/time -f "%M" -o "$work/peak" timeout -s INT "$seconds" "$program" --wpm 20 --cwpm 20 ${3:-} - \
    < "$2" > /dev/null || true
  awk -v kb="$(tail -n 1 "$work/peak")" -v label="$1" 'BEGIN { printf "%s: %.1f MB\n", label, kb / 1024 }'
}
peak "render peak memory, one $lineMb MB line, to /dev/null for $seconds s" "$work/line.txt"
peak "render peak memory, $linesMb MB of lines of groups, to /dev/null for $seconds s" "$work/lines.txt"
/usr/bin/time -f "%e %M" -o "$work/silent" "$program" --no-pause - < "$work/silent.txt" > /dev/null
read -r silentSeconds silentMemory < "$work/silent"
awk -v s="$silentSeconds" -v kb="$silentMemory" -v mb="$lineMb" 'BEGIN {
  printf "render peak memory, one %d MB line that sounds nothing (--no-pause), to its end: %.1f MB\n", mb, kb / 1024
  printf "render time, one %d MB line that sounds nothing (--no-pause), to its end: %.1f s\n", mb, s }'
