#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, and runs the two programs from the package's files
# extracted into a folder of their own, outside the source and build trees, making sure that they look
# for nothing in either.
#   check-deb.sh CPACK BUILD_DIR SOURCE_DIR APP_ID SANITIZED
set -euo pipefail
cpack=$1 build=$2 source=$3 app_id=$4 sanitized=$5
if [ "$sanitized" = ON ]; then
  echo "skipped: a sanitized build makes no package; the plain build checks it"
  exit 77
fi
# Without a sound server the program's "sound is off" box may come before the usage, and wait.
[ -n "${PULSE_SERVER:-}" ] || exec "$source/scripts/sound-server.sh" run "$0" "$@"
work=$(mktemp -d)
pid_file=$work/vntlw.pid
cleanup() {
  if [ -s "$pid_file" ]; then kill "$(cat "$pid_file")" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  status=1
}
status=0

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single package: ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Errors fail; the rest is shown.
lintian --color never "$deb" 2>/dev/null | tee "$work/lintian" || true
grep -q '^E: ' "$work/lintian" && fail "lintian reports errors"

# The dependencies are runtime packages that exist: no development package, and one of each set of
# alternatives installed here (the programs were built and run here).
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
IFS=',' read -ra groups <<<"$depends"
for group in "${groups[@]}"; do
  found=0
  IFS='|' read -ra alternatives <<<"$group"
  for alternative in "${alternatives[@]}"; do
    name=$(awk '{print $1}' <<<"$alternative")
    case $name in *-dev) fail "development package $name among the dependencies" ;; esac
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' && found=1
  done
  [ $found -eq 1 ] || fail "no package of '$group' is installed"
done

# Everything under the prefix: an install rule with an absolute destination would put a file elsewhere.
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' || true)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr
desktop=$usr/share/applications/$app_id.desktop
[ -f "$desktop" ] || fail "no desktop entry $app_id.desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon '$icon'"
for size in 16 22 24 32 48 64 128 256; do
  [ -f "$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size} px icon '$icon'"
done
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$usr/bin/$exec_program" ] || fail "the desktop entry starts '$exec_program', which is not in bin"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  "$usr/share/metainfo/$app_id.metainfo.xml" || fail "the metainfo does not launch $app_id.desktop"
for program in vntlw vntlw-render; do
  [ -f "$usr/share/man/man1/$program.1.gz" ] || fail "no manual page for $program"
done

# A user of their own, in a folder of their own.
run=$work/run
mkdir -p "$run/home" "$run/runtime"
chmod 700 "$run/runtime"
export HOME=$run/home XDG_CONFIG_HOME=$run/home/.config XDG_DATA_HOME=$run/home/.local/share
export XDG_RUNTIME_DIR=$run/runtime
unset QT_PLUGIN_PATH LD_LIBRARY_PATH
cd "$run"

# vntlw-render makes the very file the build's own program makes.
printf 'PARIS <AR>\n' >text.txt
strace -f -e trace=%file -o render.trace "$usr/bin/vntlw-render" --wpm 20 -o installed.wav text.txt ||
  fail "the installed vntlw-render failed"
"$build/vntlw-render" --wpm 20 -o built.wav text.txt
cmp -s installed.wav built.wav || fail "the installed vntlw-render writes another file than the build's"
[ "$(head -c 4 installed.wav)" = RIFF ] || fail "the installed vntlw-render wrote no WAV file"

# vntlw --help prints the usage before it shows it in a box, which then waits for its OK: the usage on
# standard output is the answer, and the program is ended then unless it has ended by itself.
QT_QPA_PLATFORM=offscreen strace -f -e trace=%file -o help.trace \
  sh -c 'echo $$ >"$1"; exec "$2" --help' sh "$pid_file" "$usr/bin/vntlw" >help.out 2>help.err &
help_job=$!
for _ in $(seq 300); do
  grep -q 'COMMAND-LINE PARAMETERS' help.out && break
  kill -0 "$help_job" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q 'COMMAND-LINE PARAMETERS' help.out; then
  fail "the installed vntlw --help printed no usage"
  cat help.out help.err
fi
if kill -0 "$help_job" 2>/dev/null; then
  kill "$(cat "$pid_file")"
  wait "$help_job" || true
else
  wait "$help_job" || fail "the installed vntlw --help ended with status $?"
fi

for trace in render.trace help.trace; do
  if grep -F -e "\"$build/" -e "\"$source/" "$trace" >"$work/found"; then
    fail "$trace: the installed program looks into the source or build tree:"
    head -n 5 "$work/found"
  fi
done
exit $status
