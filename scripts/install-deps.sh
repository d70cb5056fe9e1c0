#!/bin/sh
# Installs the Debian packages Orbit needs to build, test and play.
# As root it runs apt-get itself (updating the package lists first when they
# are empty or the package is unknown); otherwise it prints the one line to run.
set -e
# Wanted but not needed: the balance report's browser check runs when Chromium
# is there and falls back to an XML parse when it is not.
OPTIONAL_PACKAGES="chromium"
PACKAGES="build-essential cmake pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev \
libbullet-dev libembree-dev libsdl2-dev libgl-dev libgl1-mesa-dri libstb-dev \
libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth python3 \
dpkg-dev desktop-file-utils appstream clang clang-format libclang-rt-14-dev"
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
optional=""
for p in $OPTIONAL_PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        optional="$optional $p"
    fi
done
if [ -n "$optional" ] && [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $optional >/dev/null 2>&1 ||
        echo "Optional packages not installed:$optional (the tests that use them fall back)"
fi
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "Orbit needs these Debian packages. Run:"
    echo "sudo apt-get install -y$missing"
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y --no-install-recommends $missing; then
    apt-get update
    apt-get install -y --no-install-recommends $missing
fi
