#!/usr/bin/env bash
# Installs what is missing, builds Ziduvo with its tests and runs every test.
# SANITIZE=1 builds and runs them under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
if [ "${SANITIZE:-0}" = 1 ]; then
  dir="$here/build-sanitize"
  # The build runs tools of its own (the folder layout, the icon), built with the sanitizers
  # too: their options hold from the start. The leak checker stays off, as it cannot run where
  # the process is traced.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  BUILD_TYPE=Debug CMAKE_ARGS=-DZIDUVO_SANITIZE=ON bash "$here/scripts/build.sh" "$dir"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$here/build"
  bash "$here/scripts/build.sh" "$dir"
fi
ctest --test-dir "$dir" --output-on-failure --timeout 600 -j "$(nproc)"
