#!/usr/bin/env bash
# Installs the Debian packages Mirvo needs, when missing. What for is the one argument:
#   run      building and running the program (./run.sh)
#   package  that and making and checking the Debian package (./package.sh)
#   test     everything: the above, the test suite's tools and servers (./test.sh); the default
set -euo pipefail
purpose="${1:-test}"
run=(cmake ninja-build g++ qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libpq-dev libsqlite3-dev libgl1-mesa-dev libxcb1-dev
     pkgconf libical-dev qtkeychain-qt6-dev fonts-liberation2 fonts-comic-neue qt6-translations-l10n)
package=(dpkg-dev file lintian desktop-file-utils appstream)
test=(xvfb x11-utils openbox poppler-utils libbenchmark-dev postgresql tzdata python3-icalendar radicale curl)
case "$purpose" in
  run) packages=("${run[@]}") ;;
  package) packages=("${run[@]}" "${package[@]}") ;;
  test) packages=("${run[@]}" "${package[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [run|package|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
