#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages Vellumark needs to build, run and test; with
# --bench also Google Benchmark and the peer programs the benchmarks run beside.
# Only what is missing is installed; needs root or sudo when something is.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-qpa-plugins libgl-dev
    libqt6svg6 # the SVG plugins that draw the toolbars' own faces (data/icons)
    libqscintilla2-qt6-dev # the document editor's text widget
    libgtest-dev libgmock-dev
    clang libclang-rt-14-dev
    xvfb xauth fonts-dejavu-core tzdata
    imagemagick
)
if [ "${1:-}" = "--bench" ]; then
    packages+=(libbenchmark-dev tidy libxml2-utils libkf5syntaxhighlighting-tools)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
