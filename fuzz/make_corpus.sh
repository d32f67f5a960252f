#!/usr/bin/env bash
# Writes the seed corpora: make_corpus.sh <build directory> <output directory>.
# Binary formats come from make_fuzz_corpus, packages from the packer tool,
# MNG files from ImageMagick, texts from fuzz/seeds/.
set -euo pipefail
build=$1 out=$2 source=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
"$build/fuzz/make_fuzz_corpus" "$out"
cp -r "$source"/seeds/. "$out"/

game=$(mktemp -d)
trap 'rm -rf "$game"' EXIT
mkdir -p "$game/scripts" "$game/maps" "$out/package"
printf 'name=Packed\nscript=main.js\n' > "$game/game.kgm"
printf 'function game() {}\n' > "$game/scripts/main.js"
cp "$out/map/embedded.rmp" "$game/maps/"
"$build/tools/packer" create "$game" "$out/package/game.kpk" > /dev/null
rm -f "$game/maps/embedded.rmp"
"$build/tools/packer" create "$game" "$out/package/small.kpk" > /dev/null

mkdir -p "$out/mng"
convert -size 3x2 xc:red xc:blue -delay 10 "$out/mng/two.mng"
convert -size 2x2 xc:none -delay 5 "$out/mng/clear.mng"
