#!/usr/bin/env bash
# Runs a Windows program under Wine, as the emulator of the Windows cross-build:
#   scripts/wine-run.sh WINE-PREFIX [--again-if-silent] PROGRAM.exe [ARGUMENT...]
# or starts and stops the one Wine server that a whole test run shares:
#   scripts/wine-run.sh WINE-PREFIX --start-server | --stop-server
# Wine keeps its state in WINE-PREFIX (a scratch directory in the build tree, never the home
# folder), made on first use; no display is needed for a console program, and Wine's own
# diagnostics stay off so that the program's standard error is its own.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 WINE-PREFIX [--again-if-silent] PROGRAM.exe [ARGUMENT...]" >&2
  echo "       $0 WINE-PREFIX --start-server | --stop-server" >&2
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

# Debian's Wine has no preloader to keep free the low addresses that Wine needs, so about one
# start in a thousand something the kernel placed at random already covers the page where Wine
# maps its shared user data, and the program ends before it runs: status 1, nothing printed
# ("failed to map the shared user data", which WINEDEBUG=-all keeps quiet). With address
# randomisation off for Wine's own process that has not been seen; where the system will not
# turn it off (some containers refuse), Wine runs as it is.
wine=("$wine")
if setarch "$(uname -m)" -R true 2>/dev/null; then
  wine=(setarch "$(uname -m)" -R "${wine[@]}")
fi

# Left to itself, Wine starts a server for a program when none is running and stops it as soon
# as the last program has ended; a program that starts while that server is going away ends at
# once with status 1 and says nothing, which in a test run looks like a fault of the program. A
# server that stays until it is stopped closes that gap; the test run starts it first and stops
# it at the end.
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver64 || command -v wineserver)
if [ "$1" = --stop-server ]; then
  "$wineserver" -k >/dev/null 2>&1 || true
  exit 0
fi

# Several tests may start at once on a fresh prefix; one of them makes it, the others wait.
mkdir -p "$(dirname "$prefix")"
if [ ! -e "$prefix/.made" ]; then
  (
    flock 9
    if [ ! -e "$prefix/.made" ]; then
      "${wine[@]}" wineboot.exe --init >/dev/null 2>&1 || true
      touch "$prefix/.made"
    fi
  ) 9>"$prefix.lock"
fi

if [ "$1" = --start-server ]; then
  # A server left running by a test run that was cut short may be one that does not stay.
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -p
  # The first program under a new server starts Wine's own services, which then live as long
  # as the server and keep the standard error they were started with. Started here, they keep
  # /dev/null; started by a test, they would keep its pipe open and the test would never end.
  "${wine[@]}" wineboot.exe </dev/null >/dev/null 2>&1
  exit 0
fi

# A start that fails in that way or another (status 127 has been seen too) leaves nothing on
# either stream. For a program that always prints (the unit tests), --again-if-silent takes
# both streams into files and runs such a program once more; the program then writes to files,
# not to the caller's streams, so the end-to-end tests, which look at what the program's
# streams are, run it without and ask again themselves.
if [ "$1" = --again-if-silent ]; then
  shift
  outputs=$(mktemp -d)
  trap 'rm -rf "$outputs"' EXIT
  for attempt in 1 2; do
    status=0
    "${wine[@]}" "$@" >"$outputs/stdout" 2>"$outputs/stderr" || status=$?
    if [ "$attempt" = 2 ] || { [ "$status" != 1 ] && [ "$status" != 127 ]; } ||
       [ -s "$outputs/stdout" ] || [ -s "$outputs/stderr" ]; then
      break
    fi
    echo "wine-run: Wine ended $1 with $status before it printed anything; running it again" >&2
  done
  cat "$outputs/stdout"
  cat "$outputs/stderr" >&2
  exit "$status"
fi

exec "${wine[@]}" "$@"
