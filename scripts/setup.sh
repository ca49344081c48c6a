#!/usr/bin/env bash
# Installs the Debian packages Ziduvo needs to build, run, test and benchmark.
# Does nothing slow when everything is already there.
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libgl-dev
  libsqlite3-dev libbenchmark-dev sqlite3 libpng-dev
  postgresql libqt6sql6-psql libpq-dev
  xvfb xauth xdotool
  fonts-dejavu-core
  python3 poppler-utils
  qt6-svg-dev qt6-charts-dev libqt6charts6 libqt6opengl6-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  dpkg-dev file desktop-file-utils appstream groff-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
