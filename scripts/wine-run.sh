#!/usr/bin/env bash
# Runs a Windows program under Wine, as the emulator of the Windows cross-build:
#   scripts/wine-run.sh WINE-PREFIX PROGRAM.exe [ARGUMENT...]
# Wine keeps its state in WINE-PREFIX (a scratch directory in the build tree, never the home
# folder), made on first use; no display is needed for a console program, and Wine's own
# diagnostics stay off so that the program's standard error is its own.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 WINE-PREFIX PROGRAM.exe [ARGUMENT...]" >&2
  exit 2
fi
prefix=$(realpath -m "$1")
shift

export WINEPREFIX=$prefix
export WINEDEBUG=-all
# No Mono or Gecko installers, and no window: a console program needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

# Debian's wine script complains on standard error when the 32-bit half is missing; the 64-bit
# loader itself says nothing.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

# Several tests may start at once on a fresh prefix; one of them makes it, the others wait.
mkdir -p "$(dirname "$prefix")"
if [ ! -e "$prefix/.made" ]; then
  (
    flock 9
    if [ ! -e "$prefix/.made" ]; then
      "$wine" wineboot.exe --init >/dev/null 2>&1 || true
      touch "$prefix/.made"
    fi
  ) 9>"$prefix.lock"
fi

exec "$wine" "$@"
