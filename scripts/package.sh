#!/usr/bin/env bash
# Makes the Debian package: installs what making it needs when missing,
# builds the program for release in build-package/ (installed under /usr,
# templates in the user's data folder, no tests or benchmarks) and has CPack
# write build-package/tsuzuri_<version>_amd64.deb.
set -euo pipefail
. "$(dirname "$0")/setup.sh"
tsuzuri_setup build package

# Debian's own compiler and linker flags (hardening: fortified functions,
# stack protector, full RELRO, position-independent executable), as a
# package built by dpkg-buildpackage would get them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS

tsuzuri_build build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTSUZURI_USER_TEMPLATES=ON -DTSUZURI_TESTS=OFF -DTSUZURI_BENCH=OFF
(cd "$TSUZURI_ROOT/build-package" && cpack -G DEB)
ls "$TSUZURI_ROOT"/build-package/tsuzuri_*_amd64.deb
