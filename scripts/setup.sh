#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only when one is missing.
#   setup.sh [fuzz]   with fuzz, also what scripts/fuzz.sh needs
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core libfreetype-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev
  nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev nettle-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev python3 python3-aiosmtpd openssl
  xvfb xauth xdotool
  libpixman-1-dev libmypaint-dev
  espeak-ng
)
# The fuzz targets (scripts/fuzz.sh): clang with libFuzzer's runtime, and llvm-symbolizer for
# readable sanitizer reports. Only `setup.sh fuzz` installs them.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev llvm-14)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
