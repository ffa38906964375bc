#!/usr/bin/env bash
# Makes sure the Debian packages of the named groups are there (all groups when none is named):
#   program  what building the programs needs (make run, make install)
#   test     what the tests add: GoogleTest, clang for the sanitizer and fuzz builds, tmux and
#            python3 for the end-to-end journeys, libvterm for the terminal checks, Xvfb, xterm
#            and xwd for the journey in a sixel terminal
#   bench    what the benchmarks add: Google Benchmark
# As root it installs what is missing; otherwise it prints the exact line to run.
set -euo pipefail

group_packages() {
  case $1 in
    program) echo cmake g++ make pkg-config libncurses-dev libpng-dev libsixel-dev libchafa-dev libglib2.0-dev ;;
    test) echo libgtest-dev clang libclang-rt-14-dev tmux python3 libvterm-dev xvfb xterm x11-apps ;;
    bench) echo libbenchmark-dev ;;
    *) echo "ensure-deps: unknown package group '$1' (program, test or bench)" >&2; return 1 ;;
  esac
}

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(program test bench)
packages=()
for group in "${groups[@]}"; do
  list=$(group_packages "$group")
  read -r -a more <<<"$list"
  packages+=("${more[@]}")
done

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
