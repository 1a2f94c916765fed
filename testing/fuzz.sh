#!/usr/bin/env bash
# Runs every fuzzer for SECONDS each on a copy of its seed corpus, so that what a run
# finds never lands in the repository; fails if any fuzzer fails.
#
#   bash testing/fuzz.sh BUILD_DIR SECONDS
#
# A fuzzer that fails leaves its input in BUILD_DIR/fuzz-findings/<name>/; for it this
# script prints the scenario script that reproduces the failure.
set -uo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
    echo "usage: bash testing/fuzz.sh BUILD_DIR SECONDS" >&2
    exit 2
fi
build=$1
seconds=$2
findings="$build/fuzz-findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=()
for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    fuzzer="$build/fuzz/fuzz_$name"
    if [ ! -x "$fuzzer" ]; then
        echo "fuzz: $fuzzer is missing (cmake --preset fuzz && cmake --build --preset fuzz)" >&2
        failed+=("$name")
        continue
    fi
    rm -rf "${findings:?}/$name"
    mkdir -p "$work/$name" "$findings/$name"
    cp "$corpus"* "$work/$name/"
    echo "== fuzz: $name for ${seconds}s"
    # Leaks are checked per input; a step that hangs for 30 s counts as a failure.
    if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$fuzzer" -max_total_time="$seconds" -timeout=30 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$findings/$name/" "$work/$name" >"$work/$name.log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^Done' "$work/$name.log" | tr '\n' ' '
        echo
    else
        failed+=("$name")
        tail -n 60 "$work/$name.log"
        for input in "$findings/$name"/*; do
            [ -f "$input" ] || continue
            case "$name" in
                scenario)
                    echo "== fuzz: $name failed on $input, this script:"
                    cat "$input"
                    ;;
                texts)
                    # Texts and pictures lie below the windows: the input itself is the case.
                    echo "== fuzz: $name failed on $input, these bytes:"
                    od -c "$input" | head -n 20
                    ;;
                *)
                    # The sessions echo their script as they go, so it is printed even up to a
                    # crash; only the script's own lines are kept from the fuzzer's output.
                    echo "== fuzz: $name failed on $input; the scenario script up to the failure:"
                    TORNAVIK_FUZZ_SCRIPT=1 ASAN_OPTIONS=detect_leaks=0 "$fuzzer" "$input" 2>&1 |
                        grep -E '^(seed |menu |click |type |key |activate |dump$|# )'
                    ;;
            esac
        done
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: failed: ${failed[*]}"
    exit 1
fi
echo "fuzz: every fuzzer passed"
