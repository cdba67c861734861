#!/usr/bin/env bash
# Renders docs/screenshot.png under Xvfb from a fresh settings folder: the main window with tag
# colouring on, the sample pages open and the file panel in their folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target vellumark-screenshot
tmp=$(mktemp -d)
# The pages are opened from a folder of their own, so that the file panel shows a short path
# whatever the checkout's is.
site=/tmp/club-site
mkdir "$site"
trap 'rm -rf "$tmp" "$site"' EXIT
cp "$root/tools/screenshot/welcome.htm" "$root/tools/screenshot/about.htm" "$site/"
XDG_CONFIG_HOME=$tmp/config VELLUMARK_HOME=$tmp/home QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1000x640x24" \
    "$build/bin/vellumark-screenshot" "$root/docs/screenshot.png" \
    "$site/welcome.htm" "$site/about.htm"
echo "wrote $root/docs/screenshot.png"
