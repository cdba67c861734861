#!/usr/bin/env bash
# Installs what is missing, builds Vellumark and starts it. Arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELLUMARK_BUILD_TESTS=OFF
cmake --build "$root/build-release" -j "$(nproc)"
exec "$root/build-release/bin/vellumark" "$@"
