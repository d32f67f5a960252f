#!/usr/bin/env bash
# Writes the seed corpora: make_corpus.sh <build directory> <output directory>.
# Binary formats come from make_fuzz_corpus, packages from the packer tool,
# MNG files and pictures from ImageMagick, texts from fuzz/seeds/.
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

# A small picture with alpha in every format the image loader reads.
mkdir -p "$out/image"
convert -size 5x3 gradient:red-blue -alpha set -channel A -evaluate set 50% +channel \
  "$out/image/base.png"
for format in PNG8:a.png PNG32:b.png JPEG:c.jpg BMP3:d.bmp BMP:e.bmp TGA:f.tga PCX:g.pcx \
    GIF:h.gif WEBP:i.webp TIFF:j.tif BMP2:k.bmp PPM:l.ppm PGM:m.pgm PBM:n.pbm; do
  convert "$out/image/base.png" -depth 8 "${format%%:*}:$out/image/${format#*:}"
done
convert "$out/image/base.png" -interlace GIF "$out/image/o.gif"
convert "$out/image/base.png" -compress LZW -endian MSB "$out/image/p.tif"
# QOI, which ImageMagick does not write: the 5x3 pixels as literal RGBA.
python3 -c "import sys,struct
px=b''.join(bytes([0xff,40*i%256,17*i%256,200,128]) for i in range(15))
open(sys.argv[1],'wb').write(b'qoif'+struct.pack('>IIBB',5,3,4,0)+px+bytes(7)+b'\x01')" \
  "$out/image/q.qoi"

# Tile sheets: the pictures above, cut by the layout their last bytes choose.
mkdir -p "$out/sheet"
cp "$out/image/b.png" "$out/image/d.bmp" "$out/image/h.gif" "$out/sheet/"

# Short tones from the encoders, and a tracker module.
mkdir -p "$out/sound"
sox -n -r 8000 -c 1 -b 16 "$out/sound/tone.wav" synth 0.05 sine 440
sox -n -r 8000 -c 2 -b 8 "$out/sound/tone.aiff" synth 0.05 sine 440
flac -s -o "$out/sound/tone.flac" "$out/sound/tone.wav"
oggenc -Q -o "$out/sound/tone.ogg" "$out/sound/tone.wav"
lame --quiet "$out/sound/tone.wav" "$out/sound/tone.mp3"
python3 "$source/../tests/audio/make_module.py" "$out/sound/tone.mod" 2
