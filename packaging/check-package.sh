#!/usr/bin/env bash
# Checks a built tornavik .deb as the distribution would, then runs what it holds:
#   1. lintian (no error; its whole output is printed),
#   2. unpacks it (dpkg-deb -x) into a temporary root and checks the files it must hold,
#      desktop-file-validate on the desktop entry, appstreamcli validate on the metainfo,
#   3. the unpacked program: its libraries resolve, --version, --help and a wrong option
#      answer as they should, and the tour (packaging/scenarios/tour.scn) opens every tool
#      offscreen and ends it with "&Schließen" and exit code 0.
#
#   packaging/check-package.sh DEB BUILD-DIR [SCREENSHOT-DIR]
#       BUILD-DIR: the build the package came from (its packaging/plugins holds the tour)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
deb=$1
build=$2
shots=${3:-}

fail() {
    echo "check-package: $*" >&2
    exit 1
}
for tool in lintian dpkg-deb desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install lintian desktop-file-utils appstream)"
done
[[ -f $deb ]] || fail "no package at $deb"

echo "== lintian $deb"
# Warnings are printed and left (the closing note of the packaging says why each stays);
# an error fails the check.
rc=0
report=$(lintian --fail-on error --display-info "$deb" 2>&1) || rc=$?
grep -v 'running with root privileges' <<<"$report" || true
[[ $rc -eq 0 ]] || fail "lintian found errors (exit code $rc)"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
version=$(dpkg-deb -f "$deb" Version)

echo "== contents"
for file in usr/bin/tornavik \
            usr/share/applications/tornavik.desktop \
            usr/share/icons/hicolor/48x48/apps/tornavik.png \
            usr/share/icons/hicolor/256x256/apps/tornavik.png \
            usr/share/man/man1/tornavik.1.gz \
            usr/share/man/de/man1/tornavik.1.gz \
            usr/share/doc/tornavik/copyright \
            usr/share/doc/tornavik/changelog.gz; do
    [[ -f $root/$file ]] || fail "the package holds no /$file"
done
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[[ ${#metainfo[@]} -eq 1 && -f ${metainfo[0]} ]] || fail "the package holds no metainfo file"
dpkg-deb -f "$deb" Depends | grep -q 'fonts-liberation2' || fail "fonts-liberation2 is not a dependency"

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/tornavik.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/tornavik.desktop")
[[ -x $root/usr/bin/${exec_line%% *} ]] || fail "the desktop entry starts \"$exec_line\", which the package does not hold"
icon=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/tornavik.desktop")
[[ -f $root/usr/share/icons/hicolor/48x48/apps/$icon.png ]] || fail "no icon \"$icon\" in the package"

echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "${metainfo[0]}"

echo "== the unpacked program"
program=$root/usr/bin/tornavik
if ldd "$program" | grep 'not found'; then fail "libraries of the program are missing"; fi
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version) || fail "--version ended with $?"
[[ $out == "Tornavik $version" ]] || fail "--version says \"$out\", the package is $version"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help) || fail "--help ended with $?"
[[ $out == Aufruf:* ]] || fail "--help prints no usage: $out"
rc=0
err=$("$program" --keine-option 2>&1 >/dev/null) || rc=$?
[[ $rc -eq 2 && $err == *"Unbekannte Option"*Aufruf:* ]] ||
    fail "an unknown option ended with $rc and said: $err"
echo "--version, --help and an unknown option answer as they should"

bash "$here/run-tour.sh" "$program" "$build/packaging/plugins" "$here/scenarios/tour.scn" "$shots"
echo "check-package: $deb passed"
