#!/usr/bin/env bash
# Builds Mirvo's Debian package, build/mirvo_<version>_amd64.deb, from the same install rules as
# `cmake --install`, and checks it (lintian, the menu entry, its dependencies, a start).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh package
# The package installs into /opt/mirvo, whatever prefix the build folder had before.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/opt/mirvo >/dev/null
cmake --build build -j"$(nproc)" --target mirvo mirvo-db packagedocs
rm -f build/mirvo_*.deb
(cd build && cpack -G DEB)
./scripts/check-package.sh build/mirvo_*.deb
