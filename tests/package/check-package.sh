#!/usr/bin/env bash
# The Debian package as a user gets it: made by cpack from the build folder, its desktop entry,
# AppStream metadata and the package itself validated, its dependencies present here, and
# installed with dpkg into an empty root whose program draws a frame with no hint where its
# assets are. Usage: check-package.sh BUILD_DIR. Exit 77: a tool is missing (skipped).
set -euo pipefail
build=$1

for tool in cpack dpkg dpkg-deb lintian desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/out/quorvel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL no package named $(basename "$deb")"; ls "$work/out"; exit 1; }
echo "ok   $(basename "$deb") made"

# An empty root with an empty package database; the libraries the program needs are this
# machine's, so the dependencies are checked against it below instead of in the root.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --log=/dev/null --force-not-root --force-depends -i "$deb" \
  >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; exit 1; }
dpkg --root="$root" -s quorvel | grep -q '^Status: install ok installed$'
echo "ok   installed into an empty root"

for file in usr/games/quorvel usr/share/applications/quorvel.desktop \
  usr/share/metainfo/org.quorvel.Quorvel.metainfo.xml usr/share/doc/quorvel/copyright \
  usr/share/doc/quorvel/changelog.gz usr/share/doc/quorvel/NOTICE.md \
  usr/share/icons/hicolor/scalable/apps/quorvel.svg usr/share/quorvel/data/score.csv \
  usr/share/quorvel/res/splash-0001.plist usr/share/quorvel/fonts/Impact.ttf; do
  [ -e "$root/$file" ] || { echo "FAIL /$file is not in the package"; exit 1; }
done
for size in 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png"
  file "$icon" | grep -q "PNG image data, $size x $size" ||
    { echo "FAIL the ${size} px icon: $(file "$icon")"; exit 1; }
done
echo "ok   program, assets, entry, metadata, notices and icons 48 64 128 256 svg"

desktop-file-validate "$root/usr/share/applications/quorvel.desktop"
echo "ok   desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.quorvel.Quorvel.metainfo.xml"
echo "ok   appstreamcli validate"
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "${status:-0}" -eq 0 ] || { echo "FAIL lintian found errors"; exit 1; }
echo "ok   lintian: no error"

# Every library the program links is named by the package's dependencies, and each
# dependency is a package this machine has.
depends=$(dpkg-deb -f "$deb" Depends)
names=" $(sed -E 's/ \([^)]*\)//g; s/,/ /g' <<<"$depends") "
for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libmpg123-0 libpng16-16 \
  libsqlite3-0 libpugixml1v5 libfontconfig1 libc6 libstdc++6; do
  [[ "$names" == *" $library "* ]] || { echo "FAIL Depends lacks $library"; exit 1; }
done
for package in $names; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    { echo "FAIL dependency $package is not a package this machine has"; exit 1; }
done
echo "ok   Depends: $depends"

env -u QUORVEL_ASSETS -u QUORVEL_DATA_DIR "$root/usr/games/quorvel" --headless --seconds 3 \
  --data-dir "$work/data" --screenshot "$work/shot.png" >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; exit 1; }
file "$work/shot.png" | grep -q 'PNG image data, 750 x 1334' ||
  { echo "FAIL no 750 x 1334 screenshot"; cat "$work/run.log"; exit 1; }
echo "ok   the installed program ran 3 s headless and drew its frame"

# At 2 s the splash is up: the installed program draws it exactly as the build's own program
# does with the build's asset root, so no picture, atlas or font went missing on the way.
env -u QUORVEL_ASSETS -u QUORVEL_DATA_DIR "$root/usr/games/quorvel" --headless --seconds 2 \
  --data-dir "$work/data-splash" --screenshot "$work/splash.png" >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; exit 1; }
"$build/src/main/quorvel" --headless --seconds 2 --data-dir "$work/data-build" \
  --screenshot "$work/splash-build.png" >"$work/run.log" 2>&1 || { cat "$work/run.log"; exit 1; }
cmp -s "$work/splash.png" "$work/splash-build.png" ||
  { echo "FAIL the installed program's splash differs from the build's"; exit 1; }
if [ -n "${QUORVEL_KEEP_PACKAGE_SCREENSHOT:-}" ]; then
  cp "$work/shot.png" "$QUORVEL_KEEP_PACKAGE_SCREENSHOT"
  cp "$work/splash.png" "${QUORVEL_KEEP_PACKAGE_SCREENSHOT%.png}-splash.png"
fi
echo "ok   the installed program's splash is the build's, pixel for pixel"
