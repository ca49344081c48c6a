#!/usr/bin/env bash
# Configures and builds Ziduvo. Usage: build.sh <build-dir> [extra cmake args]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?build directory}
shift
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
