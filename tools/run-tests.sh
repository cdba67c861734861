#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: the engine tests,
# the window tests (offscreen) and the command-line tests, then the engine again under
# AddressSanitizer and UndefinedBehaviorSanitizer with the fuzz targets' smoke runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
start=$(date +%s)

"$root/tools/install-deps.sh"

echo "== The engine never includes a GUI header"
cmake -DROOT="$root/src/core" -P "$root/cmake/CheckEngineIncludes.cmake"
echo "== Each room includes only the rooms below it"
cmake -DROOT="$root/src" -DTABLE="$root/cmake/Rooms.txt" -P "$root/cmake/CheckRoomIncludes.cmake"

echo "== Only the editor room includes the text widget's headers"
cmake -DROOT="$root/src" -P "$root/cmake/CheckEditorIncludes.cmake"

echo "== Build and test"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --timeout 300

echo "== Engine under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DVELLUMARK_BUILD_APP=OFF -DVELLUMARK_BUILD_FUZZ=ON \
      -DVELLUMARK_SANITIZE=address,undefined
cmake --build "$root/build-sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-sanitize" -j "$jobs" --output-on-failure --timeout 300

echo "== All tests passed in $(( $(date +%s) - start )) s"
