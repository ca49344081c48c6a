#!/usr/bin/env bash
# Configures and builds Ziduvo. Usage: build.sh <build-dir> [cmake --build options, e.g. --target X]
# Extra configure options come in CMAKE_ARGS; BUILD_TYPE picks the build type.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?build directory}
shift
# shellcheck disable=SC2086
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_ARGS:-} >/dev/null
cmake --build "$dir" --parallel "$(nproc)" "$@"
