#!/usr/bin/env bash
# Writes the expected files of the golden tests again from the program's own output, after a
# change of that output has been reviewed:
#
#   tools/regenerate-golden.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) holds a built bin/vellumark-cli. Review the result with a diff of
# the expected files before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli=$build/bin/vellumark-cli
if [[ ! -x "$cli" ]]; then
    echo "$cli is missing: build the vellumark-cli target first" >&2
    exit 2
fi

# The tag checker: each page's report (check) and its map at every depth (map).
for page in "$root"/tests/core/tagcheck/golden/*.htm; do
    base=${page%.htm}
    status=0
    "$cli" check "$page" >"$base.report" || status=$?
    # 1 only says the page has findings.
    if [[ $status -gt 1 ]]; then
        echo "check failed on $page (exit $status)" >&2
        exit 1
    fi
    "$cli" map "$page" >"$base.map"
    echo "wrote $(basename "$base").report and .map"
done

# The table builder: each table read back and written again.
if [[ -x "$build/bin/core_tests" ]]; then
    VELLUMARK_UPDATE_GOLDEN=1 "$build/bin/core_tests" --gtest_filter='*GoldenTables*' >/dev/null
    echo "wrote tests/core/tags/golden/*.out"
fi

# The image index pages, written by the engine test itself.
if [[ -x "$build/bin/core_tests" ]]; then
    VELLUMARK_UPDATE_GOLDEN=1 "$build/bin/core_tests" \
        --gtest_filter='FileReports.imageIndexPages_golden' >/dev/null
    echo "wrote tests/core/workspace/filepanel/golden/*.out"
fi

# The analysis of the small site (run in its folder, so that the paths print as given).
(
    cd "$root/tests/core/tagcheck/analysis/site"
    out=..
    "$cli" analyse --kinds index.htm page.htm comments.htm p1.htm p2.htm p3.htm p4.htm p5.htm \
        p6.htm p7.htm notes.htm binary.htm >"$out/combined.kinds" 2>/dev/null || true
    "$cli" analyse --separate --kinds index.htm page.htm frames.htm >"$out/separate.kinds" || true
    "$cli" analyse p1.htm >"$out/one-page.out" || true
    "$cli" analyse --trace index.htm >"$out/trace-index.out" || true
    "$cli" analyse --trace p1.htm >"$out/trace-lonely.out" || true
)
echo "wrote the analysis reports"
