#!/usr/bin/env bash
# tornavik.exe's answers redirected, as the next reader takes them: into a file, UTF-16LE
# with a byte-order mark and CRLF (what `type` and Notepad read right whatever the code
# page); into a pipe, UTF-8 without a mark and with CRLF. --help, --version and a mistaken
# option (on standard error, exit code 2).
#
#   bash check-redirected.sh WINE_RUN TORNAVIK_EXE
set -euo pipefail
run=${1:?usage: check-redirected.sh WINE_RUN TORNAVIK_EXE}
exe=${2:?usage: check-redirected.sh WINE_RUN TORNAVIK_EXE}
work=$(mktemp -d "${TMPDIR:-/tmp}/tornavik-redirected.XXXXXX")
trap 'rm -rf "$work"' EXIT

bash "$run" "$exe" --help >"$work/help-file"
bash "$run" "$exe" --help | cat >"$work/help-pipe"
bash "$run" "$exe" --version >"$work/version-file"
status=0
bash "$run" "$exe" --bogus 2>"$work/bogus-file" || status=$?
[ "$status" = 2 ] || { echo "--bogus ended with $status, not 2" >&2; exit 1; }

python3 - "$work" <<'PY'
import sys

work = sys.argv[1]
failures = []

def text(name, encoding):
    data = open(f"{work}/{name}", "rb").read()
    if encoding == "utf-16":
        if not data.startswith(b"\xff\xfe"):
            failures.append(f"{name}: no UTF-16LE byte-order mark: {data[:8]!r}")
            return ""
        decoded = data[2:].decode("utf-16-le")
    else:
        if data.startswith(b"\xef\xbb\xbf"):
            failures.append(f"{name}: a byte-order mark in a pipe")
        decoded = data.decode("utf-8")
    if not decoded.endswith("\r\n") or decoded.replace("\r\n", "").count("\n") or \
            decoded.replace("\r\n", "").count("\r"):
        failures.append(f"{name}: not every line ends in CRLF: {decoded!r}")
    return decoded.replace("\r\n", "\n")

for name, encoding in [("help-file", "utf-16"), ("help-pipe", "utf-8")]:
    help = text(name, encoding)
    for line in ["Aufruf: tornavik [Optionen]\n",
                 "Tornavik, ein Trainer f\u00fcr Zahlensysteme:",
                 "zur\u00fcck ins Dezimalsystem",
                 "  -h, --help     Zeigt diese Hilfe an.\n"]:
        if line not in help:
            failures.append(f"{name}: no {line!r} in {help!r}")
version = text("version-file", "utf-16")
if not version.startswith("Tornavik ") or version.count("\n") != 1:
    failures.append(f"version-file: {version!r}")
bogus = text("bogus-file", "utf-16")
if not bogus.startswith("tornavik: Unbekannte Option \u201e--bogus\u201c.\n\nAufruf: tornavik"):
    failures.append(f"bogus-file: {bogus!r}")

for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
PY
echo "check-redirected: file UTF-16LE with its mark, pipe UTF-8, CRLF, for --help, --version, --bogus"
