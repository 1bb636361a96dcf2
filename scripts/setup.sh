#!/usr/bin/env bash
# Installs everything tailrun needs to build and test, from Debian packages.
# Safe to run again: it installs only what is missing.
set -euo pipefail

# Wine runs the 64-bit Windows test build natively; the 32-bit product runs in
# an emulated machine (scripts/winvm: qemu-system, an image made by mmdebstrap),
# so the host needs no 32-bit Wine.
packages=(
  cmake ninja-build make g++ g++-multilib g++-mingw-w64-i686 g++-mingw-w64-x86-64
  googletest wine wine64 fonts-wine xvfb xclip xdotool imagemagick tmux file
  clang libclang-rt-14-dev qemu-user-static
  qemu-system-x86 qemu-utils mmdebstrap e2fsprogs util-linux
  cups cups-client printer-driver-cups-pdf libcups2 poppler-utils
)
if [ "${TAILRUN_BENCH:-0}" = 1 ]; then
  packages+=(lua5.4 luajit python3.11 hyperfine)
fi

sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo"

# Some kernels (virtual machines among them) cannot execute 32-bit programs. The
# 32-bit host build and Wine's 32-bit loader then run through qemu's user-mode
# emulation, registered as the handler of i386 executables.
enable_i386_execution() {
  local probe
  probe=$(mktemp -d)
  echo 'int main(void) { return 0; }' > "$probe/p.c"
  if gcc -m32 "$probe/p.c" -o "$probe/p" 2>/dev/null && ! "$probe/p" 2>/dev/null; then
    local misc=/proc/sys/fs/binfmt_misc
    [ -e "$misc/register" ] || $sudo mount -t binfmt_misc binfmt_misc "$misc"
    if [ ! -e "$misc/qemu-i386" ]; then
      echo 'setup: this kernel cannot run 32-bit programs; registering qemu-i386 for them'
      printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' |
        $sudo tee "$misc/register" >/dev/null
    fi
  fi
  rm -rf "$probe"
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  enable_i386_execution
  exit 0
fi

echo "setup: installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
enable_i386_execution
