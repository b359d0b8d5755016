#!/usr/bin/env bash
# Checks the desktop data as a distribution's tools check it. Each tool reports some faults on its output
# with a zero exit status, so anything it says beyond hints counts as a failure.
#   validate.sh desktop FILE.desktop
#   validate.sh metainfo FILE.metainfo.xml
#   validate.sh manpages VNTLW_RENDER PAGE...   (also: every option of vntlw-render --help is on its page)
set -euo pipefail
mode=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

case $mode in
desktop)
  desktop-file-validate "$1" >"$work/out" 2>&1 || status=1
  cat "$work/out"
  if grep -v ': hint: ' "$work/out" | grep -q .; then status=1; fi
  ;;
metainfo)
  appstreamcli validate --no-net --no-color "$1" || status=1
  ;;
manpages)
  render=$1
  shift
  for page in "$@"; do
    # groff's own check, then the page as man shows it.
    groff -ww -z -man -Tutf8 "$page" 2>"$work/groff" || status=1
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l -Tutf8 "$page" >/dev/null 2>"$work/man" || status=1
    if [ -s "$work/groff" ] || [ -s "$work/man" ]; then
      echo "$page:"
      cat "$work/groff" "$work/man"
      status=1
    fi
  done
  # The options as the usage lists them: the lines that start with an option, "-o, --output OUT" and so on.
  grep -E '^ +-' <("$render" --help) | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' |
    sort -u >"$work/options"
  [ -s "$work/options" ] || { echo "no options found in vntlw-render --help"; status=1; }
  for page in "$@"; do
    [ "$(basename "$page")" = vntlw-render.1 ] || continue
    groff -man -Tascii -P-cbu "$page" 2>/dev/null >"$work/text"
    while read -r option; do
      if ! grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$work/text"; then
        echo "$page: $option is missing"
        status=1
      fi
    done <"$work/options"
  done
  ;;
*)
  echo "unknown check '$mode'" >&2
  exit 2
  ;;
esac
exit $status
