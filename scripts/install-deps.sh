#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
pakketten=(
  build-essential cmake ninja-build pkg-config lld clang libclang-rt-14-dev
  qt6-base-dev libqt6opengl6-dev qt6-serialport-dev qt6-charts-dev qt6-multimedia-dev libgl-dev
  qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  libzip-dev libxlsxwriter-dev
  xvfb xauth qt6-qpa-plugins libx11-dev dbus xdg-utils
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)
ontbreekt=()
for p in "${pakketten[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || ontbreekt+=("$p")
done
if [ ${#ontbreekt[@]} -gt 0 ]; then
  echo "Installeren: ${ontbreekt[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${ontbreekt[@]}"
fi
