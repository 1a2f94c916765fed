#!/usr/bin/env bash
# The worksheet as a person gets it on paper: the scenario prints it on real Qt widgets
# into a PDF file, whose text (pdftotext) must hold the pupils' page and the teacher's
# solutions, and whose first two pages are drawn as PNG (pdftoppm) beside it to look at.
#
#   pdf_check.sh QT-SCENARIO-PROGRAM SCENARIO PDF
set -euo pipefail
program=$1 scenario=$2 pdf=$3
rm -f "$pdf" "${pdf%.pdf}"-*.png
TORNAVIK_SCENARIO_PRINT="$pdf" QT_QPA_PLATFORM=offscreen "$program" "$scenario" >/dev/null 2>&1 || {
    echo "pdf_check: the scenario failed" >&2
    exit 1
}
[[ -s "$pdf" ]] || { echo "pdf_check: no PDF at $pdf" >&2; exit 1; }
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
text=$(pdftotext -layout "$pdf" -)
status=0
need() {  # a pattern of grep -E
    if ! grep -qE -- "$1" <<<"$text"; then
        echo "pdf_check: the PDF does not read \"$1\"" >&2
        status=1
    fi
}
need "Arbeitsblatt Zahlensysteme"
need "Schreibe jede Zahl im Zehnersystem."
need "Basis 16 +· +Zahlen von 16 bis 255 +· +Unterrichtscode 4711"
need "Name:"
need "Datum:"
need "30\\)"
need "Lösungen"
need "Summe:"
need "[0-9A-F]+ \\(Basis 16\\) = [0-9]+"
# Thirty tasks on the pupils' page, and each with its solution after it.
first=$(pdftotext -f 1 -l 1 "$pdf" - | grep -c '(Basis 16) =' || true)
rest=$(pdftotext -layout -f 2 "$pdf" - | grep -cE '[0-9]+\) +[0-9A-F]+ \(Basis 16\) = [0-9]+' || true)
[[ "$first" -eq 30 ]] || { echo "pdf_check: page 1 has $first tasks, not 30" >&2; status=1; }
[[ "$rest" -eq 30 ]] || { echo "pdf_check: the solutions are $rest, not 30" >&2; status=1; }
[[ "$pages" -ge 2 ]] || { echo "pdf_check: $pages page(s)" >&2; status=1; }
pdftoppm -r 60 -png -f 1 -l 2 "$pdf" "${pdf%.pdf}"
[[ $status -eq 0 ]] && echo "pdf_check: $pdf has $pages pages: 30 tasks, their solutions"
exit $status
