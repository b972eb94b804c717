#!/usr/bin/env bash
# Installs what the Linux build, its tests and the host program need, on a
# fresh Debian 12 machine (as root, or with sudo). Idempotent.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  # the member load benchmark's peer
  libpugixml-dev
  libtinyxml-dev
  libcli11-dev nlohmann-json3-dev libsimpleini-dev
  clang-format valgrind
  python3
  # the report pages opened in a real browser, with Chinese glyphs
  chromium fonts-noto-cjk
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
