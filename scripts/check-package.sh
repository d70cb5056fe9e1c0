#!/bin/sh
# Checks the Debian package `make package` built: its files, the desktop entry
# (desktop-file-validate), the AppStream metadata (appstreamcli validate), the
# declared dependencies, and one headless level played by the program unpacked
# into a temporary root (dpkg -x), started from another folder with a fresh
# HOME. Usage: scripts/check-package.sh [BUILD_DIR] (default build-release).
set -eu
BUILD=${1:-build-release}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
deb=$(ls "$BUILD"/orbit_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "check-package: no orbit_*.deb in $BUILD (run make package)"; exit 1; }
fail() { echo "check-package: FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== $deb"
dpkg-deb --info "$deb"
echo "== contents"
dpkg-deb --contents "$deb" | tee "$work/contents.txt"

# Only files under /usr, and no maintainer scripts: installing writes nothing else.
awk '{print $6}' "$work/contents.txt" | grep -v '^\./usr/' | grep -v '^\./$' && fail "files outside /usr"
mkdir "$work/control"
dpkg-deb --control "$deb" "$work/control"
extra=$(ls "$work/control" | grep -v -x -e control -e md5sums || true)
[ -z "$extra" ] || fail "maintainer scripts or other control files: $extra"

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2 libembree3 libbullet libsqlite3 fonts-dejavu-core libgl1; do
    echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib"
done
echo "$depends" | grep -q -- '-dev' && fail "Depends names a build-only package"

root="$work/root"
dpkg -x "$deb" "$root"
app=$(ls "$root"/usr/share/applications/*.desktop)
meta=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
for f in usr/bin/orbit usr/share/man/man6/orbit.6.gz usr/share/doc/orbit/copyright; do
    [ -f "$root/$f" ] || fail "missing /$f"
done
gzip -t "$root/usr/share/man/man6/orbit.6.gz" || fail "the man page is not gzip"
for size in 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/orbit.png"
    [ -f "$icon" ] || fail "missing icon ${size}x${size}"
    got=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); assert d[:8]==b'\x89PNG\r\n\x1a\n'; print('%dx%d' % struct.unpack('>II', d[16:24]))" "$icon")
    [ "$got" = "${size}x${size}" ] || fail "icon ${size}x${size} is $got"
done
grep -q '^Exec=orbit$' "$app" || fail "the desktop entry does not start orbit"
grep -q '^Categories=Game;ArcadeGame;$' "$app" || fail "the desktop entry's categories"
grep -q "<launchable type=\"desktop-id\">$(basename "$app")</launchable>" "$meta" ||
    fail "the AppStream launchable does not name $(basename "$app")"
grep -q '<caption>' "$meta" || fail "the AppStream screenshots have no captions"

echo "== desktop-file-validate $(basename "$app")"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing (scripts/install-deps.sh installs desktop-file-utils)"
desktop-file-validate "$app"
echo "== appstreamcli validate $(basename "$meta")"
command -v appstreamcli >/dev/null || fail "appstreamcli missing (scripts/install-deps.sh installs appstream)"
appstreamcli validate --no-net "$meta"

# The installed program knows nothing of the source or build tree.
if grep -q -a -F "$SOURCE" "$root/usr/bin/orbit"; then fail "the program names the source folder $SOURCE"; fi

echo "== the unpacked program, from another folder, with a fresh HOME"
mkdir "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
version=$(env -i HOME="$work/home" PATH=/usr/bin:/bin "$root/usr/bin/orbit" --version) || fail "--version"
echo "$version"
echo "$version" | grep -q '^orbit [0-9]*\.[0-9]*\.[0-9]*' || fail "--version printed: $version"
env -i HOME="$work/home" PATH=/usr/bin:/bin "$root/usr/bin/orbit" --headless --autopilot --levels 1 --seed 21 \
    >"$work/out.txt" 2>"$work/err.txt" || { cat "$work/out.txt" "$work/err.txt"; fail "the headless level"; }
cat "$work/out.txt"
grep -q '^Summary: 1 level played' "$work/out.txt" || fail "no summary line"
[ ! -s "$work/err.txt" ] || { cat "$work/err.txt"; fail "the quiet console printed something"; }
data="$work/home/.local/share/orbit"
for f in prefs.sqlite3 orbit.log analytics.jsonl; do
    [ -f "$data/$f" ] || fail "no $f in the data folder"
done
head -n 1 "$data/orbit.log" | grep -q -F "Orbit ${version#orbit }" || fail "orbit.log does not start with the version"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the program wrote into its working folder: $(ls -A "$work/elsewhere")"
echo "check-package: OK"
