#!/usr/bin/env bash
# Renders docs/screenshot.png under Xvfb from a fresh settings folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target vellumark-screenshot
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
XDG_CONFIG_HOME=$tmp/config VELLUMARK_HOME=$tmp/home QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1000x640x24" \
    "$build/bin/vellumark-screenshot" "$root/docs/screenshot.png" \
    "$root/tools/screenshot/welcome.htm" "$root/tools/screenshot/about.htm"
echo "wrote $root/docs/screenshot.png"
