#!/usr/bin/env bash
# Installs, from Debian's packages and in one round, whatever the README's commands need and the
# machine lacks:
#   scripts/install-deps.sh          everything the tests need (scripts/test.sh)
#   scripts/install-deps.sh --run    only what building and trying the program needs (try.sh)
# As root it installs with apt-get; otherwise through sudo when sudo can be used. When neither
# can, it names the missing packages and the command to run as root, and exits with status 1.
set -euo pipefail

# Building sagmax and showing its screens: the compiler, CMake, and iconv (from libc-bin) to
# show the code-page-437 screens on a UTF-8 terminal.
run_packages=(cmake make g++ libc-bin)

# Everything the tests use, each for the stage named beside it.
test_packages=(
  "${run_packages[@]}"
  libgtest-dev libbenchmark-dev python3       # unit and end-to-end tests, scan benchmark
  tmux                                        # console and screens on a real terminal
  chromium                                    # sagmax --preview's page in a real browser
  console-setup-linux                         # the console fonts the preview's glyphs come from
  util-linux                                  # setpriv, setsid: runs as another user, apart
  man-db groff-base                           # the manual page renders without warnings
  dpkg-dev file                               # the Debian package (cpack, dpkg-shlibdeps)
  lintian                                     # and its check against Debian policy
  debhelper devscripts                        # the source package (dh, hardening-check)
  fakeroot                                    # its binary targets, built as a user (bookworm's dpkg)
  systemd                                     # systemd-analyze checks the shipped units
  hyperfine time                              # bench/run.sh times runs and their memory
  valgrind                                    # scripts/memcheck.sh
  clang libclang-rt-dev                       # scripts/fuzz.sh: libFuzzer and sanitizers
  libc++-dev libc++abi-dev                    # the build with clang on libc++ (scripts/test.sh)
  g++-aarch64-linux-gnu                       # scripts/cross-test.sh: the arm64 build,
  g++-arm-linux-gnueabihf                     # the armhf build,
  qemu-user googletest                        # both run under QEMU, GoogleTest built for them
  procps                                      # pgrep finds the run on a terminal to signal it
  stress-ng                                   # scripts/load-check.sh keeps every core busy
  fortunes-min                                # real quotes for sagmax --import to take in,
  fortunes-ru                                 # Russian ones for a code-page-866 board,
  fortunes-es-off                             # and rotated ones (strfile -x) to decode,
  fortunes-de fortunes-pl                     # German and Polish ones, whose long names,
                                              # dialogues and verse the import shapes, and
                                              # which are saved in 8-bit encodings to import
  strace                                      # the import's renames and syncs, traced
  unicode-data                                # the import's letter table is remade from it,
  unicode-cldr-core                           # and its table of ASCII spellings from CLDR
  g++-mingw-w64-x86-64-posix                  # scripts/cross-test.sh: the Windows build,
  wine wine64                                 # run under Wine
)

if [ "${1:-}" = "--run" ]; then
  packages=("${run_packages[@]}")
else
  packages=("${test_packages[@]}")
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  # sudo -n answers at once when it would have to ask for a password and there is no one to ask.
  if command -v sudo >/dev/null && { [ -t 0 ] || sudo -n true 2>/dev/null; }; then
    sudo=(sudo)
  else
    echo "sagmax needs these Debian packages, which are not installed: ${missing[*]}" >&2
    echo "Install them as root, then run this again: apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt (a nightly upgrade, say) may hold the package lock for a while: wait for it rather
# than fail at once.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${wait_for_lock[@]}" update -qq
"${sudo[@]}" apt-get "${wait_for_lock[@]}" install -y -qq "${missing[@]}" >/dev/null
