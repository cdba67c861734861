#!/usr/bin/env bash
# Runs every fuzz target of a build for a while, each on a copy of its starting corpus in a
# temporary folder, so the committed corpus does not grow.
#
#   fuzz/run-fuzzers.sh BUILD_DIR SECONDS
#
# The targets run side by side, each for SECONDS. Prints the executions of each target; exits
# non-zero when any target finds a crash, a hang or a broken property. The temporary folder
# with the logs and the reproducers is kept when there is a finding.
set -uo pipefail

if [[ $# -ne 2 || ! "$2" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 BUILD_DIR SECONDS" >&2
    exit 64
fi
build=$(cd "$1" && pwd) || exit 64
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
targets=(settings_tree ini_file text_codec document_file editing_text tag_colouring tag_checker
    image_size publish table_marks tables site_analysis global_replace page_layout page_painter
    style_sheet image_map tag_dialogs publish_records file_reports tag_name script_placement
    text_transforms)

for name in "${targets[@]}"; do
    if [[ ! -x "$build/bin/fuzz_$name" ]]; then
        echo "$build/bin/fuzz_$name is missing: configure with clang and -DVELLUMARK_BUILD_FUZZ=ON" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vellumark-fuzz.XXXXXX")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

declare -A pids
for name in "${targets[@]}"; do
    mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
    cp -r "$here/corpus/$name/." "$work/$name/corpus/"
    dict=()
    [[ -f "$here/$name.dict" ]] && dict=("-dict=$here/$name.dict")
    # Options of the target's own, from <name>.options (the lines beginning with "-").
    options=()
    [[ -f "$here/$name.options" ]] && mapfile -t options < <(grep '^-' "$here/$name.options")
    "$build/bin/fuzz_$name" "$work/$name/corpus" -max_len=65536 -max_total_time="$seconds" \
        -timeout=30 -print_final_stats=1 "${dict[@]}" "${options[@]}" \
        -artifact_prefix="$work/$name/artifacts/" >"$work/$name/log" 2>&1 &
    pids[$name]=$!
done

failed=0
for name in "${targets[@]}"; do
    wait "${pids[$name]}"
    status=$?
    log=$work/$name/log
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if [[ -z "$runs" ]]; then
        # No final statistics (the run was cut short): the last progress line has the count.
        runs=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
    fi
    # Nothing at all: it stopped on one of the corpus inputs, before the first progress line.
    runs=${runs:-0}
    if [[ $status -eq 0 ]]; then
        printf '%-16s %12s executions, no findings\n' "$name" "$runs"
    else
        failed=1
        printf '%-16s %12s executions, FAILED (exit %d)\n' "$name" "$runs" "$status"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz_|.*runtime error)' "$log" | head -n 5 | sed 's/^/    /'
        for artifact in "$work/$name/artifacts/"*; do
            [[ -e "$artifact" ]] && echo "    reproducer: $artifact"
        done
        echo "    log: $log"
    fi
done

if [[ $failed -ne 0 ]]; then
    echo "Findings kept in $work"
    exit 1
fi
rm -rf "$work"
