#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages Vellumark needs to build, run and test; with
# --bench also Google Benchmark and the peer programs the benchmarks run beside, and with npm the
# minify-html package (@minify-html/node) into the user's cache folder, where bench_publish
# looks for it ($VELLUMARK_MINIFY_HTML, else ${XDG_CACHE_HOME:-~/.cache}/vellumark/minify-html).
# Only what is missing is installed; needs root or sudo when a Debian package is.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-qpa-plugins libgl-dev
    libqt6svg6 # the SVG plugins that draw the toolbars' own faces (data/icons)
    libqscintilla2-qt6-dev # the document editor's text widget
    libgtest-dev libgmock-dev
    clang libclang-rt-14-dev
    xvfb xauth fonts-dejavu-core tzdata
    poppler-utils # pdftotext, pdfinfo and pdftoppm read the printing tests' PDFs
    imagemagick
    dosfstools # a FAT image for the case-only rename test, where mounting one is allowed
)
bench=no
if [ "${1:-}" = "--bench" ]; then
    bench=yes
    packages+=(libbenchmark-dev tidy libxml2-utils libkf5syntaxhighlighting-tools pandoc
               libglib2.0-bin rsync) # gio trash (file operations), rsync (batch copy)
    # The peers of bench_replace: sed is there already; sd, ripgrep and linkchecker beside it.
    packages+=(sd ripgrep linkchecker)
    # html2text, the peer of bench_text_transforms' Text Only.
    packages+=(html2text)
    # The peers of bench_css: postcss and css-tree, as Debian packages.
    packages+=(node-postcss node-css-tree)
    # node and npm from Debian, unless a node with its own npm is installed already.
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
        packages+=(nodejs npm)
    fi
fi

# minify-html, a peer of bench_publish, from the npm registry.
install_minify_html() {
    local folder=${VELLUMARK_MINIFY_HTML:-${XDG_CACHE_HOME:-$HOME/.cache}/vellumark/minify-html}
    [ -f "$folder/node_modules/@minify-html/node/package.json" ] && return 0
    echo "Installing @minify-html/node into $folder"
    mkdir -p "$folder"
    npm install --prefix "$folder" --no-audit --no-fund @minify-html/node
}

# html-minifier-terser, a peer of bench_publish_batch, from the npm registry.
install_html_minifier() {
    local folder=${VELLUMARK_HTML_MINIFIER:-${XDG_CACHE_HOME:-$HOME/.cache}/vellumark/html-minifier-terser}
    [ -x "$folder/node_modules/.bin/html-minifier-terser" ] && return 0
    echo "Installing html-minifier-terser into $folder"
    mkdir -p "$folder"
    npm install --prefix "$folder" --no-audit --no-fund html-minifier-terser
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    [ "$bench" = yes ] && install_minify_html && install_html_minifier
    exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
[ "$bench" = yes ] && install_minify_html && install_html_minifier
exit 0
