#!/usr/bin/env bash
# Makes the upstream source tarball that the Debian source package (3.0 (quilt)) is built on,
# sagmax_VERSION.orig.tar.xz, from this checkout into FOLDER, and prints its path:
#   scripts/upstream-tarball.sh FOLDER
# It holds the checkout's files as git would commit them (every file but the build folders
# outside a git checkout), less debian/, under sagmax-VERSION/. Names are sorted, owners are
# root, and every file is dated from the release's day in CHANGELOG.md, so the same sources
# give the same bytes.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 FOLDER" >&2
  exit 2
fi
mkdir -p "$1"
folder=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(sagmax VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
released=$(sed -n "s/^## $version, \([0-9-]*\)\$/\1/p" CHANGELOG.md)
if [ -z "$version" ] || [ -z "$released" ]; then
  echo "$0: CHANGELOG.md has no heading for version '$version' of CMakeLists.txt" >&2
  exit 1
fi

list=$(mktemp)
trap 'rm -f "$list"' EXIT
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard
else
  find . -path ./.git -prune -o -path './build*' -prune -o -path './obj-*' -prune \
    -o \( -type f -o -type l \) -printf '%P\0'
fi | while IFS= read -r -d '' name; do
  # A file deleted but not yet committed is not there to take.
  case $name in debian/*) continue ;; esac
  [ -e "$name" ] || [ -L "$name" ] && printf '%s\0' "$name"
done | LC_ALL=C sort -z >"$list"

tarball=$folder/sagmax_$version.orig.tar.xz
tar --create --null --files-from="$list" --sort=name --format=gnu \
  --owner=0 --group=0 --numeric-owner --mode=go-w --mtime="$released 00:00:00Z" \
  --transform="s,^,sagmax-$version/," | xz -9 -T1 >"$tarball.part"
mv "$tarball.part" "$tarball"
echo "$tarball"
