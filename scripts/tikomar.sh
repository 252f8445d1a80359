#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Set-up, build and run or test Tikomar on Debian.
#   scripts/tikomar.sh run [OPTION...]  install what is missing, build the program alone,
#                                       start it with Tikomar's options (tikomar --help)
#   scripts/tikomar.sh test             install what is missing, check the sources' format,
#                                       build everything with warnings as errors, run every
#                                       test headless, then the core's, the window's and the
#                                       share's tests again under ASan and UBSan
#   scripts/tikomar.sh build            install what is missing and build everything
# Installing runs apt-get as root: run this as root, or as a user who may use sudo.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"

# Debian packages needed to build, test and look at Tikomar, and to check its package.
packages=(
  cmake g++ make pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxcb1-dev
  qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  qt6-multimedia-dev espeak-ng sox pulseaudio pulseaudio-utils
  libxlsxwriter-dev gnumeric
  fonts-liberation2 fonts-dejavu-core fonts-sil-andika fonts-opendyslexic fontconfig
  xvfb xauth x11-utils xdotool imagemagick openbox poppler-utils
  openssh-server sshfs bindfs faketime samba samba-common-bin smbnetfs util-linux hostname
  dpkg-dev file
  lintian reuse appstream
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() {
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# Builds with cmake --build's options: everything unless a --target is given.
compile() {
  cmake --build "$build" -j "$(nproc)" "$@"
}

# Every C++ source in the style of .clang-format; the files that drift are named.
check_format() {
  find "$here"/app "$here"/bench "$here"/classview "$here"/core "$here"/tests "$here"/tools \
    "$here"/startup "$here"/ui -name '*.cpp' -o -name '*.h' | sort |
    xargs clang-format --dry-run -Werror
}

case "${1:-run}" in
  run)
    install_missing
    configure
    compile --target tikomar
    exec "$build/app/tikomar" "${@:2}"
    ;;
  test)
    install_missing
    check_format
    configure -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    compile
    (cd "$build" && ctest --output-on-failure -j "$(nproc)")
    # The core's, the window's and the share's tests again under the address and
    # undefined-behaviour sanitizers, built apart with only what they run.
    build="$here/build-sanitize"
    configure -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DTIKOMAR_SANITIZE=ON
    compile --target tikomar_test_programs
    cd "$build"
    ctest --output-on-failure -j "$(nproc)" -L 'core|window|share'
    ;;
  build)
    install_missing
    configure
    compile
    ;;
  *)
    echo "usage: $0 [run|test|build]" >&2
    exit 2
    ;;
esac
