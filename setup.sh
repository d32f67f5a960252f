#!/usr/bin/env bash
# Sets up a Debian 12 machine for Kestal, builds it, then runs it or tests it.
#   ./setup.sh run [engine arguments]   start the engine on the built base directory
#   ./setup.sh test                     run every test, then again under the sanitizers
# Installs only the Debian packages that are missing (with sudo when not root),
# so a second run goes straight to the build, which is incremental.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libmozjs-102-dev libsdl2-dev libsdl2-image-dev libopenal-dev libsndfile1-dev
  libopenmpt-dev libfluidsynth-dev timgm6mb-soundfont libmng-dev zlib1g-dev libzstd-dev libssl-dev
  libfreetype-dev fonts-dejavu-core libtinyxml2-dev libepoxy-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  python3 xvfb xauth xdotool imagemagick sox flac vorbis-tools lame curl tiled zstd
  xdg-utils libfile-mimeinfo-perl desktop-file-utils shared-mime-info
  clang libclang-rt-14-dev
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)"
}

# The same suite again in the sanitizer build (clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, preset "sanitize" in CMakePresets.json), which
# also fuzzes every file reader for a few seconds.
sanitizer_test() {
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize -j"$(nproc)"
  ctest --preset sanitize -j"$(nproc)"
}

mode="${1:-}"
case "$mode" in
  run)
    shift
    install_missing
    build
    exec build/base/engine "$@"
    ;;
  test)
    install_missing
    build
    ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
    sanitizer_test
    ;;
  *)
    echo "usage: $0 run [engine arguments] | test" >&2
    exit 2
    ;;
esac
