// The picture files the image tests make with ImageMagick: one base picture
// and every format the loader reads, each written from it.
#pragma once

namespace kestal::test {

// ImageMagick arguments (before the output name) for the 23x17 base picture:
// a colour gradient with a partial alpha ramp and a fully transparent block,
// so palette, alpha and odd row sizes all matter.
constexpr const char kBasePicture[] =
    "-size 23x17 gradient:'#ff2010'-'#1040f0' "
    "'(' -size 17x23 gradient:'#ffffff'-'#303030' -rotate 90 ')' "
    "-alpha off -compose CopyOpacity -composite "
    "-compose Over -region 5x4+2+2 -alpha transparent +region -depth 8 ";

struct PictureFormat {
  const char* name;
  const char* options;  // how ImageMagick writes it from the base picture
};

constexpr PictureFormat kPictureFormats[] = {
    {"palette.png", "-colors 16 PNG8:"},
    {"grey.png", "-alpha off -colorspace Gray -define png:color-type=0 PNG:"},
    {"grey_alpha.png", "-colorspace Gray -define png:color-type=4 PNG:"},
    {"rgb.png", "-alpha off PNG24:"},
    {"rgba.png", "PNG32:"},
    {"interlaced.png", "-interlace PNG PNG32:"},
    {"deep.png", "-depth 16 PNG64:"},
    {"photo.jpg", "-alpha off -sampling-factor 1x1 -quality 92 JPEG:"},
    {"subsampled.jpg", "-alpha off -quality 85 JPEG:"},
    {"progressive.jpg", "-alpha off -interlace JPEG JPEG:"},
    {"grey.jpg", "-alpha off -colorspace Gray JPEG:"},
    {"rgb24.bmp", "-alpha off -type TrueColor BMP3:"},
    {"rgba32.bmp", "-type TrueColorAlpha BMP:"},
    {"palette.bmp", "-colors 8 BMP3:"},
    {"os2.bmp", "-alpha off -colors 8 BMP2:"},
    {"rle.bmp", "-colors 4 -compress RLE BMP3:"},
    {"picture.tga", "TGA:"},
    {"rle.tga", "-alpha off -compress RLE TGA:"},
    {"picture.pcx", "-alpha off PCX:"},
    {"picture.gif", "GIF:"},
    {"interlaced.gif", "-interlace GIF GIF:"},
    {"lossless.webp", "-define webp:lossless=true WEBP:"},
    // TIFF only without alpha: the decoder's RGBA path premultiplies it.
    {"opaque.tif", "-alpha off TIFF:"},
    {"picture.ppm", "-alpha off PPM:"},
    {"grey.pgm", "-alpha off -colorspace Gray PGM:"},
    {"ascii.ppm", "-alpha off -compress none PPM:"},
};

}  // namespace kestal::test
