#!/usr/bin/env bash
# Writes the image fuzz target's seeds into DIR: a small picture in each format and
# variant the image loader decodes. ffmpeg writes PNG (8 and 16 bits, grey, grey and
# alpha, palette, one bit), JPEG (4:2:0, 4:2:2, 4:4:4, grey), BMP (24 and 32 bits,
# palette, 15 bits, one bit), GIF, TGA (run-length and raw) and PNM; the formats it does
# not write (PSD raw and run-length, Softimage PIC, Radiance HDR flat and run-length) are
# written here byte by byte. Progressive JPEG and interlaced PNG are a marker and a byte
# away from these; the dictionary holds both. The kept corpus (fuzz/corpus-image)
# started from these files.
#   fuzz/image_seeds.sh DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: fuzz/image_seeds.sh DIR" >&2; exit 2; }
out="$1"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc2=size=16x12:rate=1 -frames:v 1 "$work/source.png"
write() { ffmpeg -hide_banner -loglevel error -y -i "$work/source.png" "${@:2}" "$out/$1"; }
write rgb.png -pix_fmt rgb24
write rgba.png -pix_fmt rgba
write grey.png -pix_fmt gray
write grey-alpha.png -pix_fmt ya8
write palette.png -pix_fmt pal8
write rgb16.png -pix_fmt rgb48be
write grey16.png -pix_fmt gray16be
write one-bit.png -pix_fmt monob
write yuv420.jpg -pix_fmt yuvj420p -q:v 5
write yuv422.jpg -pix_fmt yuvj422p
write yuv444.jpg -pix_fmt yuvj444p
write grey.jpg -pix_fmt gray
write rgb.bmp -pix_fmt bgr24
write rgba.bmp -pix_fmt bgra
write palette.bmp -pix_fmt pal8
write rgb555.bmp -pix_fmt rgb555le
write one-bit.bmp -pix_fmt monob
write anim.gif
write rgb-rle.tga -pix_fmt bgr24
write rgba-rle.tga -pix_fmt bgra
write grey-rle.tga -pix_fmt gray
write rgb-raw.tga -pix_fmt rgb24 -rle 0
write rgb.ppm
write grey.pgm -pix_fmt gray
write grey16.pgm -pix_fmt gray16be

# Bytes from a list of hex pairs.
hex() { printf '%b' "$(printf '\\x%s' "$@")"; }
repeat() { local n=$1; shift; for ((i = 0; i < n; ++i)); do hex "$@"; done; }

# PSD, 4 x 2, three channels of 8 bits: raw planes, then PackBits rows (one run each).
psd_header() {
  printf '8BPS'; hex 00 01 00 00 00 00 00 00 00 03 00 00 00 02 00 00 00 04 00 08 00 03
  hex 00 00 00 00 00 00 00 00 00 00 00 00  # colour mode data, resources, layers: none
}
{ psd_header; hex 00 00; repeat 8 40; repeat 8 80; repeat 8 c0; } >"$out/raw.psd"
{ psd_header; hex 00 01; repeat 6 00 02; repeat 3 fd 40 fd 80; } >"$out/rle.psd"

# Softimage PIC, 4 x 2: a packet of RGB in mixed runs, then one of alpha in pure runs.
# Row 1: RGB one repeated run of 4; row 2: four literal pixels. Alpha: a run of 4 each.
{
  hex 53 80 f6 34; repeat 84 00; printf 'PICT'
  hex 00 04 00 02 3f 80 00 00 00 03 00 00
  hex 01 08 02 e0  00 08 01 10  # chained, 8 bits, mixed, RGB; last, 8 bits, pure, alpha
  hex 83 ff 20 40  04 ff
  hex 03 10 20 30 40 50 60 70 80 90 a0 b0 c0  04 80
} >"$out/rgba.pic"

# Radiance HDR: 4 x 2 flat RGBE pixels, and 8 x 2 in the run-length scanlines.
{ printf '#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 4\n'; repeat 8 80 40 20 81; } >"$out/flat.hdr"
{ printf '#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 8\n'; repeat 2 02 02 00 08 88 80 88 40 88 20 88 81; } >"$out/rle.hdr"
ls "$out" | wc -l
