#!/usr/bin/env bash
# Installs what the benchmarks and their peer programs need, builds the benchmarks in their own
# Release tree and runs every one of them; each ends with its table of ratios, all from the same
# run. Arguments go to every benchmark, for instance --benchmark_filter=50MB.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"

"$root/tools/install-deps.sh" --bench
# Peers that only the benchmarks run: enscript, paps and Ghostscript's ps2pdf (bench_printing).
peers=()
for p in enscript paps ghostscript; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || peers+=("$p")
done
if [ ${#peers[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${peers[@]}"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUMARK_BUILD_BENCH=ON \
      -DVELLUMARK_BUILD_APP=ON -DVELLUMARK_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"

# The window benchmarks need no screen.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
status=0
for benchmark in "$build"/bin/bench_*; do
    echo
    echo "== $(basename "$benchmark")"
    "$benchmark" "$@" || status=$?
done
exit $status
