#!/usr/bin/env bash
# The Windows installer as a school's IT meets it, under Wine on a virtual display: its
# tables read statically, the program it holds checked to be the optimised build without
# the build machine's paths, the package rebuilt from its own files to the same package
# code, then installed silently into a Wine prefix of its own over an
# older Tornavik (made here from the same descriptor, which it must replace), the
# installed program started from its Start-menu shortcut's target (read from the .lnk
# file and held against the MSI's Shortcut table), toured through its menu with real
# keys until every tool is open, closed with "&Schließen" (exit code 0), and removed
# silently with nothing left in Program Files, the Start menu or the list of installed
# programs. No download of any kind: no Mono, no Gecko.
#
#   bash packaging/msi/check-msi.sh MSI BUILD_DIR
#
# BUILD_DIR is the build that made the package (windows-release); its
# tornavik-window-list.exe (window_list.cpp) reads from outside what the running program
# shows. Needs wine64, Xvfb, xdotool, msitools, mingw-w64's objdump, cmake, python3.
set -euo pipefail

msi=$(realpath "${1:?usage: check-msi.sh MSI BUILD_DIR}")
build=$(realpath "${2:?usage: check-msi.sh MSI BUILD_DIR}")
sources=$(cd "$(dirname "$0")/../.." && pwd)
lister=$build/programs/win32/tornavik-window-list.exe
[ -f "$lister" ] || { echo "check-msi: $lister is not built" >&2; exit 1; }
version=$(basename "$msi" | sed -n 's/^tornavik-\(.*\)-x64\.msi$/\1/p')
[ -n "$version" ] || { echo "check-msi: $msi is not named tornavik-VERSION-x64.msi" >&2; exit 1; }

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)
wineserver=$(dirname "$wine")/wineserver
work=$(mktemp -d "${TMPDIR:-/tmp}/tornavik-msi.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No Mono, no Gecko; and no menu entries of the Linux desktop made for what is installed.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$work/home XDG_RUNTIME_DIR=$work
# Only the check's own display, below; and no picture of an earlier failure.
unset DISPLAY WAYLAND_DISPLAY
rm -f "$(dirname "$msi")/check-msi-failure.png"
mkdir -p "$HOME"

xvfb=""
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    "$wineserver" -k 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

note() { echo "check-msi: $*"; }
fail() {
    echo "check-msi: FAILED: $*" >&2
    # What the screen showed, beside the package, for whoever reads the failure.
    if [ -n "${DISPLAY:-}" ] && import -window root "$(dirname "$msi")/check-msi-failure.png" 2>/dev/null; then
        echo "check-msi: the screen is in $(dirname "$msi")/check-msi-failure.png" >&2
    fi
    exit 1
}

# --- the package's tables

# Rows only, tab-separated; msiinfo writes a binary column's streams into the current folder.
table() { (cd "$work" && msiinfo export "$msi" "$1") | tr -d '\r' | tail -n +4; }
property() { table Property | awk -F '\t' -v p="$1" '$1 == p { print $2 }'; }

[ "$(property ProductName)" = Tornavik ] || fail "ProductName is '$(property ProductName)'"
[ "$(property ProductVersion)" = "$version" ] || fail "ProductVersion is not $version"
[ "$(property Manufacturer)" = Tornavik-Entwickler ] || fail "Manufacturer is '$(property Manufacturer)'"
[ "$(property ALLUSERS)" = 1 ] || fail "the package does not install per machine"
[ -n "$(property UpgradeCode)" ] || fail "no UpgradeCode"
product=$(property ProductCode)
icon=$(property ARPPRODUCTICON)
[ -n "$icon" ] || fail "no icon for the list of installed programs"
table Icon | cut -f1 | grep -qx "$icon" || fail "the icon $icon is not in the Icon table"
# The major upgrade: an older Tornavik is found by the UpgradeCode and removed.
table Upgrade | awk -F '\t' -v u="$(property UpgradeCode)" '$1 == u' | grep -q . ||
    fail "the Upgrade table does not name the UpgradeCode"
table InstallExecuteSequence | cut -f1 | grep -qx RemoveExistingProducts ||
    fail "no RemoveExistingProducts: a newer package would not replace an older one"
msiinfo suminfo "$msi" | grep -qx 'Template: x64;1031' || fail "the package is not German for x64"
[ "$(property ProductLanguage)" = 1031 ] || fail "the product's language is not German"
# Opened by a double click, the system's progress window instead of nothing at all.
[ "$(property LIMITUI)" = 1 ] || fail "LIMITUI is not 1: a double click shows no progress"
# The install folder for the list of installed programs, set before the product is
# registered by an action that only sets a property and runs where it stands.
table CustomAction | awk -F '\t' '$1 == "SetInstallLocation" && $2 == 51 &&
    $3 == "ARPINSTALLLOCATION" && $4 == "[INSTALLDIR]"' | grep -q . ||
    fail "no immediate action sets ARPINSTALLLOCATION to [INSTALLDIR]: $(table CustomAction)"
[ "$(table CustomAction | wc -l)" = 1 ] || fail "custom actions beside SetInstallLocation: $(table CustomAction)"
sequence() { table InstallExecuteSequence | awk -F '\t' -v a="$1" '$1 == a { print $3 }'; }
[ -n "$(sequence SetInstallLocation)" ] &&
    [ "$(sequence SetInstallLocation)" -gt "$(sequence CostFinalize)" ] &&
    [ "$(sequence SetInstallLocation)" -lt "$(sequence InstallValidate)" ] ||
    fail "SetInstallLocation is not sequenced between CostFinalize and InstallValidate"
# Program Files of the 64-bit system, in a folder of the program's own.
table Directory | awk -F '\t' '$1 == "ProgramFiles64Folder"' | grep -q . ||
    fail "not installed under the 64-bit Program Files"
file_row=$(table File | awk -F '\t' '$3 == "tornavik.exe"')
[ -n "$file_row" ] || fail "tornavik.exe is not packed"
# A versioned file: Windows compares versions when it replaces it, and keeps no hash of it.
file_version=$(cut -f5 <<<"$file_row")
[ "$file_version" = "$version.0" ] || fail "the File table gives tornavik.exe the version '$file_version'"
[ -z "$(table MsiFileHash)" ] || fail "a hash for the versioned tornavik.exe: $(table MsiFileHash)"
shortcut=$(table Shortcut)
[ "$(wc -l <<<"$shortcut")" = 1 ] || fail "not exactly one shortcut: $shortcut"
IFS=$'\t' read -r _ sc_dir sc_name _ sc_target _ <<<"$shortcut"
[ "$sc_dir" = ProgramMenuFolder ] && [ "$sc_name" = Tornavik ] ||
    fail "the shortcut is '$sc_name' in $sc_dir, not 'Tornavik' in the Start menu"
[ "$sc_target" = "[INSTALLDIR]tornavik.exe" ] || fail "the shortcut points at $sc_target"
mkdir -p "$work/packed"
(cd "$work/packed" && msiextract -C "$work/packed" "$msi" >/dev/null)
packed_exe=$(find "$work/packed" -name tornavik.exe | head -n 1)
[ -n "$packed_exe" ] || fail "msiextract finds no tornavik.exe"
# The program carries its resources: version information of this version, the German texts
# in it, the manifest, the icon.
python3 - "$packed_exe" "$version" <<'PY' || fail "tornavik.exe lacks its resources"
import re, struct, sys
exe, version = open(sys.argv[1], "rb").read(), sys.argv[2]
at = exe.find(struct.pack("<I", 0xFEEF04BD))  # VS_FIXEDFILEINFO
if at < 0:
    sys.exit("no version information")
ms, ls = struct.unpack_from("<II", exe, at + 8)
numbers = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
want = [int(n) for n in version.split(".")] + [0]
if numbers[:4] != want[:4]:
    sys.exit(f"file version {numbers}, not {version}")
for text in ["Tornavik \u2013 Trainer f\u00fcr Zahlensysteme", "040704E4", "MYICON"]:
    if text.encode("utf-16-le") not in exe:
        sys.exit(f"no {text!r}")
manifest = re.search(rb"<assembly.*?</assembly>", exe, re.S)
if not manifest:
    sys.exit("no manifest")
for needle in [b"PerMonitorV2", b"true/pm", b"Microsoft.Windows.Common-Controls", b"asInvoker"]:
    if needle not in manifest.group(0):
        sys.exit(f"the manifest lacks {needle.decode()}")
PY
note "tables: $product, version $version, shortcut 'Tornavik' to $sc_target," \
    "$(stat -c %s "$msi") bytes"

# The program as it ships: optimised, without assertions, stripped, and no path of the
# machine that built it inside (nor in the package).
objdump=x86_64-w64-mingw32-objdump
for dir in "$sources" "$build"; do
    if grep -aqF "$dir" "$packed_exe" "$msi"; then fail "$dir is written in the package"; fi
done
"$objdump" -h "$packed_exe" | grep -q '\.debug' && fail "tornavik.exe carries debugging information"
"$objdump" -t "$packed_exe" | grep -q 'no symbols' || fail "tornavik.exe is not stripped"
"$objdump" -p "$packed_exe" | grep -Eq '\s(_assert|_wassert)$' && fail "tornavik.exe is built with assertions"
# Unoptimised, GCC stores each function's first argument in its home slot on entry
# (thousands of times in this program); optimised code keeps it in a register.
spills=$("$objdump" -d --no-show-raw-insn "$packed_exe" | grep -c 'mov    %rcx,0x10(%rbp)' || true)
[ "$spills" -lt 100 ] || fail "tornavik.exe is not optimised: $spills first arguments stored on entry"
note "tornavik.exe: optimised ($spills first arguments stored on entry), stripped, no assertions, no build path"

# Signed where the build was asked to sign (packaging/msi/sign.sh), verified against
# TORNAVIK_SIGN_CA (else the system's certificate authorities); else neither file is.
signature() { osslsigncode verify ${TORNAVIK_SIGN_CA:+-CAfile "$TORNAVIK_SIGN_CA"} -in "$1" 2>&1; }
for file in "$packed_exe" "$msi"; do
    if [ -n "${TORNAVIK_SIGN_CERT:-}${TORNAVIK_SIGN_PKCS12:-}" ]; then
        signature "$file" >"$work/signature" || fail "$(basename "$file") was to be signed: $(tail -3 "$work/signature")"
    else
        signature "$file" >"$work/signature" || true
        grep -Eq "^(No signature found|MSI file has no signature)" "$work/signature" || fail "$(basename "$file") is signed, though no one asked"
    fi
done
note "tornavik.exe and the package: $([ -n "${TORNAVIK_SIGN_CERT:-}${TORNAVIK_SIGN_PKCS12:-}" ] && echo signed || echo unsigned, as asked)"

# Built again from the files it holds, the package keeps its package code: a rebuild of
# one version is the package Windows has installed. A package of another version, made
# below, gets a code of its own.
package_code() { msiinfo suminfo "$1" | sed -n 's/^Revision number (UUID): //p'; }
finish() {  # finish MSI STAGE PRODUCT_CODE: as msi.cmake finishes a package
    cmake -DMSI="$1" -DSTAGE="$2" -DLANGUAGE=1031 -DFILE_VERSION="$file_version" -DNAMESPACE="$3" \
        -P "$(dirname "$0")/finish_msi.cmake" >/dev/null
}
mkdir -p "$work/again"
cp "$(dirname "$0")/tornavik.wxs" "$packed_exe" "$work/again/"
cp "$work/Icon/Icon.$icon" "$work/again/tornavik.ico" || fail "msiinfo exported no icon"
(cd "$work/again" && wixl --arch x64 -D Version="$version" -D "ProductCode=$(tr -d '{}' <<<"$product")" \
    -D "UpgradeCode=$(property UpgradeCode | tr -d '{}')" -o "$work/again.msi" tornavik.wxs) ||
    fail "wixl cannot build the package again"
finish "$work/again.msi" "$work/again" "$(tr -d '{}' <<<"$product")" ||
    fail "finish_msi.cmake fails on the package built again"
[ "$(package_code "$work/again.msi")" = "$(package_code "$msi")" ] ||
    fail "built again, the package has the package code $(package_code "$work/again.msi"), not $(package_code "$msi")"
note "built again from its files: the same package code $(package_code "$msi")"

# An older release of the same product, from the same descriptor and the packed files: the
# package under test has to find it by the UpgradeCode and take its place.
old_version=0.0.1
[ "$version" != "$old_version" ] || fail "version $version leaves no older one to replace"
old_product="{$(python3 -c 'import uuid; print(str(uuid.uuid4()).upper())')}"
mkdir -p "$work/old"
cp "$work/again/"* "$work/old/"
(cd "$work/old" && wixl --arch x64 -D Version=$old_version -D "ProductCode=${old_product:1:36}" \
    -D "UpgradeCode=$(property UpgradeCode | tr -d '{}')" -o "$work/old.msi" tornavik.wxs) ||
    fail "wixl cannot make the older package"
finish "$work/old.msi" "$work/old" "${old_product:1:36}" ||
    fail "finish_msi.cmake fails on the older package"
[ "$(package_code "$work/old.msi")" != "$(package_code "$msi")" ] ||
    fail "the older package has the same package code as this one"

# --- a display and a prefix of the check's own

exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
xvfb=$!
read -r -t 20 display <&3 || fail "Xvfb did not start"
export DISPLAY=:$display
"$wine" wineboot --init >/dev/null 2>&1 || fail "wineboot"
"$wineserver" -w

drive=$WINEPREFIX/drive_c
install_dir="$drive/Program Files/Tornavik"
menus=("$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
       "$drive/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
uninstall=HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall
uninstall_key=$uninstall\\$product
listed() { "$wine" reg query "$uninstall\\$1" >/dev/null 2>&1; }

# --- install, over the older release

"$wine" msiexec /i "Z:${work//\//\\}\\old.msi" /qn || fail "the older package does not install"
"$wineserver" -w
listed "$old_product" || fail "the older package is not in the list of installed programs"
"$wine" msiexec /i "Z:${msi//\//\\}" /qn ||
    fail "msiexec /i /qn ended with $?"
"$wineserver" -w
if listed "$old_product"; then fail "the older release is still installed beside the new one"; fi
[ -f "$install_dir/tornavik.exe" ] || fail "nothing in Program Files\\Tornavik"
cmp -s "$install_dir/tornavik.exe" "$packed_exe" || fail "the installed tornavik.exe is not the packed one"
lnk=""
for dir in "${menus[@]}"; do
    [ -f "$dir/Tornavik.lnk" ] && lnk="$dir/Tornavik.lnk"
done
[ -n "$lnk" ] || fail "no Tornavik.lnk in the Start menu"
arp=$("$wine" reg query "$uninstall_key" 2>/dev/null | tr -d '\r') || fail "no entry in the list of installed programs"
for value in "DisplayName:Tornavik" "Publisher:Tornavik-Entwickler" "DisplayVersion:$version"; do
    grep -Eq "^ +${value%%:*} +REG_SZ +${value#*:}\$" <<<"$arp" ||
        fail "installed programs: ${value%%:*} is not ${value#*:}"
done
grep -qxF '    InstallLocation    REG_SZ    C:\Program Files\Tornavik\' <<<"$arp" ||
    fail "installed programs: InstallLocation is not the install folder: $(grep InstallLocation <<<"$arp")"
[ -f "$drive/windows/Installer/$product/$icon" ] || fail "the icon for installed programs is not installed"
note "installed over $old_version: ${install_dir#"$drive/"}, ${lnk#"$drive/"}, list of installed programs"

# The older release again, over this one: refused, as the launch condition on the
# downgrade says in German, and this one stays. (Wine writes no message at /qn into the
# log; it logs the downgrade found. Its exit status is the code's low byte: 1603 & 255.)
table LaunchCondition | awk -F '\t' '$1 == "NOT WIX_DOWNGRADE_DETECTED" &&
    $2 == "Eine neuere Version von Tornavik ist schon installiert."' | grep -q . ||
    fail "no German refusal of a downgrade: $(table LaunchCondition)"
status=0
"$wine" msiexec /i "Z:${work//\//\\}\\old.msi" /qn /l*v "Z:${work//\//\\}\\downgrade.log" || status=$?
"$wineserver" -w
[ "$status" = $((1603 & 255)) ] || fail "the older package over this one ends with $status, not 1603"
grep -aq "WIX_DOWNGRADE_DETECTED = $product" "$work/downgrade.log" ||
    fail "the older package does not find this one as newer"
if listed "$old_product"; then fail "the older package is listed after its refusal"; fi
listed "$product" && cmp -s "$install_dir/tornavik.exe" "$packed_exe" ||
    fail "this release did not survive the refused downgrade"
note "the older release refused over this one: 1603, a newer version is installed"

# --- the program, from the shortcut's target

# A shell link's target: the LinkInfo's local base path (MS-SHLLINK 2.3).
target=$(python3 - "$lnk" <<'PY'
import struct, sys
d = open(sys.argv[1], "rb").read()
if struct.unpack_from("<I", d, 0)[0] != 0x4C:
    sys.exit("not a shell link")
flags = struct.unpack_from("<I", d, 0x14)[0]
at = 0x4C
if flags & 0x1:  # HasLinkTargetIDList
    at += 2 + struct.unpack_from("<H", d, at)[0]
if not flags & 0x2:  # HasLinkInfo
    sys.exit("the link has no LinkInfo")
base = struct.unpack_from("<I", d, at + 16)[0]
print(d[at + base:d.index(b"\0", at + base)].decode("cp1252"))
PY
) || fail "cannot read the shortcut's target"
[ "$target" = 'C:\Program Files\Tornavik\tornavik.exe' ] ||
    fail "the shortcut's target is $target, not the installed program"
note "the shortcut's target: $target"

windows() { "$wine" "$lister" 2>/dev/null | tr -d '\r'; }
# Waits until the program shows what the extended regular expression in $1 matches.
await() {
    local shown
    for _ in $(seq 1 150); do
        shown=$(windows)
        grep -Eq "$1" <<<"$shown" && return 0
        [ -n "$program" ] && ! kill -0 "$program" 2>/dev/null && fail "the program ended while waiting for: $1"
        sleep 0.2
    done
    printf '%s\n' "$shown" >&2
    fail "the program never showed: $1"
}
# Keys go to the window under the pointer (no window manager here), and the pointer
# points into the frame's own client area: near one of its lower corners, or its upper
# right one, where no other window of the program (splash, hints) lies over it. A click
# there makes the frame the active window; nothing else happens on it.
frame_spot() {
    local frame id x y covered
    frame=$(xdotool search --onlyvisible --pid "$program" --name '^Codieren$' | head -n 1)
    [ -n "$frame" ] || fail "no X window of the frame"
    eval "$(xdotool getwindowgeometry --shell "$frame")"
    local fx=$X fy=$Y fw=$WIDTH fh=$HEIGHT
    local others=()
    for id in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
        [ "$id" = "$frame" ] && continue
        eval "$(xdotool getwindowgeometry --shell "$id")"
        others+=("$X $Y $WIDTH $HEIGHT")
    done
    for spot in "$((fx + fw - 12)) $((fy + fh - 12))" "$((fx + 12)) $((fy + fh - 12))" \
        "$((fx + fw - 12)) $((fy + fh / 2))"; do
        read -r x y <<<"$spot"
        covered=0
        for other in "${others[@]}"; do
            read -r X Y WIDTH HEIGHT <<<"$other"
            if [ "$x" -ge "$X" ] && [ "$x" -lt $((X + WIDTH)) ] && [ "$y" -ge "$Y" ] &&
                [ "$y" -lt $((Y + HEIGHT)) ]; then
                covered=1
            fi
        done
        [ "$covered" = 0 ] && { echo "$x $y"; return 0; }
    done
    fail "every spot of the frame is covered by another window"
}
activate_frame() {
    # shellcheck disable=SC2046
    xdotool mousemove $(frame_spot)
    sleep 0.3
    xdotool click 1
    sleep 0.3
}
keys() {
    local k
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.4
    done
}

cd "$install_dir"
"$wine" "$target" &
program=$!
await '^frame Codieren$'
await '^owned $'  # the splash: a plain window without a title, owned by the frame
note "started: the frame and the splash are shown"

activate_frame
keys alt+z c
await '^child Codieren$'
keys alt+z d
await '^child Decodieren$'
keys alt+t
await '^child Der Mevo - Rechner$'
keys alt+h
await '^owned Hinweise$'
shown=$(windows)
[ "$(grep -c '^child ' <<<"$shown")" = 3 ] || fail "not three tool windows: $shown"
if grep -q '^owned $' <<<"$shown"; then fail "the splash is still shown after the first menu choice"; fi
note "toured: $(grep -E '^(child|owned) ' <<<"$shown" | cut -d' ' -f2- | paste -sd, -)"

# Back to the frame from the hints window, then "&Schließen" from "&Datei".
activate_frame
keys alt+d s
for _ in $(seq 1 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$program" 2>/dev/null && fail "the program did not end on \"&Schließen\""
status=0
wait "$program" || status=$?
program=""
[ "$status" = 0 ] || fail "the program ended with exit code $status"
note "closed with \"&Schließen\": exit code 0"
cd "$work"
"$wineserver" -w

# --- remove

"$wine" msiexec /x "$product" /qn || fail "msiexec /x /qn ended with $?"
"$wineserver" -w
[ ! -e "$install_dir" ] || fail "left in Program Files: $(find "$install_dir" | head)"
for dir in "${menus[@]}"; do
    [ ! -e "$dir/Tornavik.lnk" ] || fail "left in the Start menu: ${dir#"$drive/"}/Tornavik.lnk"
done
left=$(find "$drive/ProgramData" "$drive/users" "$drive/Program Files" -iname '*tornavik*' 2>/dev/null)
[ -z "$left" ] || fail "left behind: $left"
if listed "$product"; then fail "still in the list of installed programs"; fi
note "removed: nothing left in Program Files, the Start menu or the list of installed programs"
