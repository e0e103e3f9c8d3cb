#!/usr/bin/env bash
# Installs what building and testing the game needs, from Debian packages. Does nothing when all is there.
set -euo pipefail
source "$(dirname "$0")/apt.sh"
packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev librsvg2-common
          nlohmann-json3-dev libzstd-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei fonts-dejavu-core
          clang libclang-rt-14-dev)  # clang and its libFuzzer runtime: the fuzz targets of scripts/faults.sh
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt_get update -q
  apt_get install -y -q "${missing[@]}"
else
  echo "setup: these packages are missing; install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
