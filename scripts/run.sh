#!/usr/bin/env bash
# Installs what is missing, builds Ziduvo and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
# The program and its program folder only; the tests and benchmarks are built by their own commands.
bash "$here/scripts/build.sh" "$here/build" --target ziduvo_program_folder
exec "$here/build/bin/ziduvo"
