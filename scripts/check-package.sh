#!/usr/bin/env bash
# Checks Mirvo's Debian package without installing it on this machine:
#   check-package.sh DEB               checks the given package
#   check-package.sh --build FOLDER    makes the package from a build folder (cpack) and checks it
# The package is unpacked into a throwaway root (dpkg-deb -x): lintian reports no error, the menu
# entry and the AppStream metadata validate, the menu entry starts a program that is in the
# package, every library the programs link comes from a declared dependency, apt could install it
# (simulated), and the unpacked program starts offscreen on a database that the unpacked mirvo-db
# makes in its own folder.
set -euo pipefail
work=$(mktemp -d /tmp/mirvo-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "${1:-}" = "--build" ]; then
  (cd "$2" && cpack -G DEB -B "$work/out" >/dev/null)
  deb=$(ls "$work"/out/mirvo_*.deb)
else
  deb=$(realpath "$1")
fi
echo "Checking $deb"

# lintian refuses nothing for root but says so; its status is non-zero on an error only.
lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2) \
  || fail "lintian reports errors"

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/dk.mirvo.Mirvo.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Name=Mirvo' "$desktop" || fail "the menu entry is not named Mirvo"
appstreamcli validate --no-net "$root/usr/share/metainfo/dk.mirvo.Mirvo.metainfo.xml" >/dev/null \
  || fail "AppStream metadata does not validate"
program=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$root$program" ] || fail "the menu entry starts $program, which the package lacks"
folder=$(dirname "$root$program")
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
  [ -f "$root/usr/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"

# Every shared library the programs link belongs to a package the control file names.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for binary in "$folder/mirvo" "$folder/mirvo-db"; do
  for name in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # The dynamic loader is listed by its path alone, with no "=>".
    lib=$(ldd "$binary" | awk -v n="$name" '$1 == n {print $3} $2 ~ /^\(/ && $1 ~ ("/" n "$") {print $1}')
    owner=$(dpkg -S "$lib" 2>/dev/null || dpkg -S "$(realpath "$lib")") || true
    owner=${owner%%:*}
    grep -qx "$owner" <<<"$depends" \
      || fail "$(basename "$binary") links $name of ${owner:-no package}, which is no dependency"
  done
done
# What Qt loads at run time, which no linker sees.
for needed in qt6-qpa-plugins libqt6sql6-sqlite libqt6sql6-psql fonts-liberation2 fonts-comic-neue \
              qt6-translations-l10n; do
  grep -qx "$needed" <<<"$depends" || fail "the package does not depend on $needed"
done
# apt could install it here: every dependency resolves (a simulation, nothing is installed).
apt-get install -s "$deb" >"$work/apt.log" 2>&1 || fail "apt cannot install the package: $(cat "$work/apt.log")"

# The unpacked program finds the database that mirvo-db made in its own folder, started from
# another working folder; it keeps running until it is stopped.
cd "$work"
"$folder/mirvo-db" create --demo "$folder" >/dev/null
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$folder/mirvo" >"$work/mirvo.log" 2>&1 || status=$?
[ "$status" -eq 124 ] && ! grep -q "Database\|database" "$work/mirvo.log" \
  || fail "the program did not run on a fresh database (status $status): $(cat "$work/mirvo.log")"
echo "Package checked: $(basename "$deb")"
