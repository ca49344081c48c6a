#!/usr/bin/env bash
# Installs what is missing, builds Ziduvo and runs its benchmarks (five runs each, medians shown;
# further benchmark options may follow, e.g. --benchmark_filter=ShowAll).
set -euo pipefail; here=$(cd "$(dirname "$0")/.." && pwd); bash "$here/scripts/setup.sh" && bash "$here/scripts/build.sh" "$here/build" && QT_QPA_PLATFORM=offscreen "$here/build/bench/bin/ziduvo_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
