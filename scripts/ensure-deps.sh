#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are there. As root it installs what is
# missing; otherwise it prints the exact line to run.
set -euo pipefail
packages=(cmake g++ make pkg-config libncurses-dev libpng-dev libgtest-dev libbenchmark-dev clang libclang-rt-14-dev tmux)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
