#!/usr/bin/env bash
# Runs one window test on an X server of its own. The window tests run in parallel, and on one
# shared display their windows take the keyboard focus and the pointer grab from each other, so
# a test that checks the held pointer (or reads back its frame) would fail by chance.
#   own_display.sh [--preload=LIBS] PROGRAM ARGS...
# --preload sets LD_PRELOAD for the test program only (the sanitizer build preloads the runtime),
# not for this script or the X server. Without Xvfb the program runs on whatever display is set.
set -u
preload=""
case "${1:-}" in --preload=*) preload="${1#--preload=}"; shift ;; esac

run() {
  if [ -n "$preload" ]; then LD_PRELOAD="$preload" "$@"; else "$@"; fi
}

if ! command -v Xvfb >/dev/null 2>&1; then
  run "$@"
  exit $?
fi

# -displayfd: the server picks a free display number and writes it once it is ready, so two
# tests starting at once never race for the same number.
ready="$(mktemp -u)"
mkfifo "$ready"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
read -r number < "$ready"
rm -f "$ready"
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
if [ -z "${number:-}" ]; then
  run "$@"  # the server did not start: fall back to the display the caller has, if any
else
  DISPLAY=":$number" run "$@"
fi
