#!/usr/bin/env bash
# Installs what is missing, builds Ziduvo and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" "$here/build"
exec "$here/build/bin/ziduvo"
