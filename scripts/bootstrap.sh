#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: packages already present are skipped,
# so a second run costs one dpkg query.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config clang lld libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    libpugixml-dev libzip-dev zlib1g-dev libinih-dev libcairo2-dev libcli11-dev libfmt-dev
    openocd openfpgaloader ghdl zip unzip valgrind zsh
    tcl-dev yosys
    qt6-base-dev xvfb xauth
    kicad
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "bootstrap: all ${#packages[@]} packages present"
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "bootstrap: missing packages (${missing[*]}); run as root" >&2
    exit 1
fi

echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
