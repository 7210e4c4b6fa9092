#!/usr/bin/env bash
# Builds the Debian source package as Debian's own builders would today: in a brand-new root of
# Debian unstable, made with mmdebstrap --mode=unshare (no root needed, nothing on this machine
# changed), with the package's Build-Depends alone installed, as a user who is not root and
# without a network. dpkg-buildpackage runs the build with its tests (the unit tests), then
# unstable's lintian checks the .changes, and no error or warning may be found.
#   scripts/build-in-unstable.sh
# It downloads a whole toolchain (a few hundred megabytes), so it is no part of scripts/test.sh:
# run it before an upload, and after a change to debian/ or to the build. Everything it makes
# is in build-unstable/: the upstream tarball, the packages and build-unstable/build.log.
# The mirror is the one this machine's apt takes Debian from, or SAGMAX_MIRROR when that is set.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in mmdebstrap xz; do
  if ! command -v "$tool" >/dev/null; then
    echo "$0: $tool is not installed; as root: apt-get install -y mmdebstrap xz-utils" >&2
    exit 1
  fi
done

# The Debian mirror of this machine's apt sources (deb822 or one-line form), less the security
# archive.
mirror=${SAGMAX_MIRROR:-}
if [ -z "$mirror" ]; then
  mirror=$({ cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^URIs: *//p'
             grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
               | sed 's/\[[^]]*\]//' | awk '{print $2}'; } || true)
  mirror=$(echo "$mirror" | tr ' ' '\n' | grep -E '/debian/?$' | head -n 1 || true)
fi
if [ -z "$mirror" ]; then
  echo "$0: no Debian mirror in /etc/apt/sources*; set SAGMAX_MIRROR" >&2
  exit 1
fi

out=$PWD/build-unstable
rm -rf "$out"
mkdir -p "$out/source"
version=$(sed -n '1s/^sagmax (\([^)]*\)).*/\1/p' debian/changelog)
upstream=${version%-*}
bash scripts/upstream-tarball.sh "$out/source" >/dev/null
tar -xJf "$out/source/sagmax_$upstream.orig.tar.xz" -C "$out/source"
tree=$out/source/sagmax-$upstream
cp -a debian "$tree/"
# Not what an earlier build in the checkout left in debian/.
rm -rf "$tree/debian/.debhelper" "$tree/debian/sagmax" "$tree/debian/sagmax-dbgsym" \
  "$tree/debian/tmp" "$tree/debian/files" "$tree/debian/debhelper-build-stamp"
rm -f "$tree"/debian/*.substvars

echo "Building sagmax $version in a new Debian unstable root from $mirror (log: $out/build.log)"
# What runs inside the root: the build as nobody in a network namespace of its own, its tests
# too (no nocheck), then lintian. What they make goes to /build/result, with each step's exit
# status, and is copied out whatever the outcome.
cat >"$out/source/inside.sh" <<'EOF'
set -u
version=$1
chown -R nobody:nogroup /build
mkdir -p /build/result
cd "/build/sagmax-${version%-*}"
echo "== unstable's dpkg $(dpkg-query -W -f '${Version}' dpkg)," \
  "debhelper $(dpkg-query -W -f '${Version}' debhelper)," \
  "cmake $(dpkg-query -W -f '${Version}' cmake), $(g++ --version | head -n 1)"
as_nobody="setpriv --reuid=nobody --regid=nogroup --clear-groups -- env HOME=/build"
unshare --net $as_nobody DEB_BUILD_OPTIONS=parallel=4 dpkg-buildpackage -us -uc
echo $? >/build/result/build-status
cd /build
cp sagmax_* sagmax-dbgsym_* result/ 2>/dev/null
echo "== unstable's lintian $(lintian --version | sed 's/^Lintian v//')"
$as_nobody lintian --fail-on error,warning --display-info --show-overrides \
  "sagmax_${version}_$(dpkg --print-architecture).changes" >result/lintian.txt 2>&1
echo $? >result/lintian-status
cat result/lintian.txt
exit 0
EOF
# The mirror is a fixed snapshot of the archive, whose Release files have outlived their
# Valid-Until date: apt is told to take them all the same.
status=0
mmdebstrap --mode=unshare --variant=buildd \
  --aptopt='Acquire::Check-Valid-Until "false"' \
  --include=lintian,util-linux \
  --customize-hook='mkdir -p "$1/build"' \
  --customize-hook="copy-in $tree $out/source/sagmax_$upstream.orig.tar.xz $out/source/inside.sh /build" \
  --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y /build/sagmax-$upstream" \
  --customize-hook="chroot \"\$1\" sh /build/inside.sh $version" \
  --customize-hook="sync-out /build/result $out/result" \
  unstable /dev/null "$mirror" >"$out/build.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ ! -f "$out/result/build-status" ]; then
  echo "FAILED: the unstable root could not be made or used (mmdebstrap exit status $status)." \
    "The end of $out/build.log:" >&2
  tail -n 40 "$out/build.log" >&2
  exit 1
fi
grep -E '^== ' "$out/build.log"
if [ "$(cat "$out/result/build-status")" != 0 ]; then
  echo "FAILED: dpkg-buildpackage in unstable. The end of $out/build.log:" >&2
  grep -v '^I: ' "$out/build.log" | tail -n 60 >&2
  exit 1
fi
ls "$out"/result/*.deb "$out"/result/*.changes
grep -E '^[EWINOP]:' "$out/result/lintian.txt" || echo "lintian: nothing to report"
if [ "$(cat "$out/result/lintian-status")" != 0 ]; then
  echo "FAILED: unstable's lintian finds an error or a warning" >&2
  exit 1
fi
echo "PASSED: built with its tests in Debian unstable; unstable's lintian finds no error or warning"
