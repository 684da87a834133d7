#!/usr/bin/env bash
# Installs the Debian packages the game needs, only those that are missing.
set -euo pipefail

PACKAGES=(cmake g++ make pkg-config libsdl2-dev libbullet-dev libfreetype-dev
  nlohmann-json3-dev libcurl4-openssl-dev libglm-dev libpng-dev zlib1g-dev libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-noto-color-emoji fontconfig clang libclang-rt-14-dev time
  desktop-file-utils appstream dpkg-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
