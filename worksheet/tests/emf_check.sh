#!/usr/bin/env bash
# The worksheet as the Win32 windowing system draws it, under Wine: the scenario prints it
# on the system's own windows into one enhanced metafile per page (Wine has no printer
# here to print on), and each page's texts must stand in its metafile as the system's
# text records hold them (UTF-16).
#
#   emf_check.sh WIN32-SCENARIO-PROGRAM SCENARIO OUT-PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
program=$1 scenario=$2 out=$3
rm -f "$out"-*.emf
# Wine sees the Unix file system as drive Z:.
TORNAVIK_SCENARIO_PRINT="Z:${out//\//\\}" bash "$here/testing/wine-gui.sh" "$program" "$scenario"
status=0
has() {  # file, text
    if ! python3 -c 'import sys; sys.exit(0 if sys.argv[2].encode("utf-16-le") in open(sys.argv[1], "rb").read() else 1)' "$1" "$2"; then
        echo "emf_check: $1 does not hold \"$2\"" >&2
        status=1
    fi
}
for page in 1 2; do
    [[ -s "$out-$page.emf" ]] || { echo "emf_check: no page $page at $out-$page.emf" >&2; exit 1; }
done
has "$out-1.emf" "Arbeitsblatt Zahlensysteme"
has "$out-1.emf" "Schreibe jede Zahl im Zehnersystem."
has "$out-1.emf" "Unterrichtscode 4711"
has "$out-1.emf" "30)"
has "$out-2.emf" "Lösungen"
has "$out-2.emf" "Summe: "
[[ $status -eq 0 ]] && echo "emf_check: $(ls "$out"-*.emf | wc -l) pages drawn with the sheet's texts"
exit $status
