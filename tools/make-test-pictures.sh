#!/usr/bin/env bash
# Writes the picture files the image size tests read, made by ImageMagick, and sizes.txt: each
# file's name, width and height as ImageMagick itself reads them back.
#
#   tools/make-test-pictures.sh [FOLDER]
#
# FOLDER is tests/core/imagemap/pictures unless given. CONVERT and IDENTIFY name the programs
# (/usr/bin/convert and /usr/bin/identify; /usr/local/bin may hold a stand-in that is no
# ImageMagick). Perl, for the steps ImageMagick cannot do, is part of every Debian system.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../tests/core/imagemap/pictures}
convert=${CONVERT:-/usr/bin/convert}
identify=${IDENTIFY:-/usr/bin/identify}
for program in "$convert" "$identify"; do
    if [[ ! -x "$program" ]]; then
        echo "$program is missing: install ImageMagick (Debian package imagemagick)" >&2
        exit 2
    fi
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/vellumark-pictures.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Debian's policy allows pictures up to 16,000 pixels wide; the wide PNG is wider.
cat >"$work/policy.xml" <<'POLICY'
<policymap>
  <policy domain="resource" name="width" value="128KP"/>
</policymap>
POLICY
export MAGICK_CONFIGURE_PATH=$work

# Writes a colour gradient of SIZE (WIDTHxHEIGHT) to the output folder as NAME:
#   picture NAME SIZE [OPTIONS...] FORMAT
# FORMAT is the encoder ImageMagick is to use, such as "BMP3:", or '' for the one the name's
# extension chooses.
picture() {
    local name=$1 size=$2
    shift 2
    local options=("${@:1:$#-1}") prefix=${*: -1}
    "$convert" -size "$size" gradient:red-blue "${options[@]}" -strip "$prefix$out/$name"
}

# An Exif block (an APP1 segment's data) with a picture description of PADDING bytes.
exif_block() {
    perl -e '
        my $text = ("Exif text of a photograph. " x ($ARGV[0] / 27 + 1));
        $text = substr($text, 0, $ARGV[0]) . "\0";
        my $n = length $text;
        # "Exif", a little-endian TIFF header and one directory entry: the description.
        print "Exif\0\0", "II*\0", pack("V", 8), pack("v", 1),
              pack("vvVV", 0x010E, 2, $n, 26), pack("V", 0), $text;' "$1"
}

# The JPEGs: the most common coding, progressive, one component, four components (with the
# Adobe segment instead of JFIF), and two with Exif data.
picture jpeg-baseline.jpg 37x23 -type TrueColor ''
picture jpeg-progressive.jpg 41x29 -interlace Plane ''
picture jpeg-greyscale.jpg 43x31 -colorspace Gray ''
picture jpeg-cmyk.jpeg 47x19 -colorspace CMYK ''

# As a camera writes it: the Exif segment first, no JFIF segment. ImageMagick always writes the
# JFIF segment, so it is taken out of its file.
exif_block 200 >"$work/small.exif"
"$convert" -size 53x37 gradient:red-blue -strip -profile "APP1:$work/small.exif" "$work/exif.jpg"
perl -e '
    local $/; open my $in, "<:raw", $ARGV[0] or die; my $jpeg = <$in>;
    # FF D8, then FF E0 and the JFIF segment of 16 bytes.
    substr($jpeg, 2, 4) eq "\xFF\xE0\x00\x10" or die "no JFIF segment";
    substr($jpeg, 2, 18) = "";
    open my $out, ">:raw", $ARGV[1] or die; print $out $jpeg;' "$work/exif.jpg" "$out/jpeg-exif.jpg"

# More than 64 KB of Exif data and a comment before the frame header.
exif_block 62000 >"$work/large.exif"
"$convert" -size 61x45 gradient:red-blue -strip -profile "APP1:$work/large.exif" \
    -set comment "$(perl -e 'print "A comment written into the picture. " x 180')" \
    "$out/jpeg-exif-large.jpg"

# The PNGs: a plain one, an interlaced one and one wider than 65,535 pixels.
picture png-plain.png 67x13 ''
picture png-interlaced.png 59x41 -interlace PNG ''
picture png-wide.png 70003x3 ''

# The bitmaps: the core header (16-bit sizes), the information header and its fifth version,
# stored bottom row first as ImageMagick writes them.
picture bmp-core.bmp 71x17 -type TrueColor BMP2:
picture bmp-info.bmp 73x21 -type TrueColor BMP3:
picture bmp-v5.bmp 79x27 -type TrueColor BMP:

# Stored top row first, which ImageMagick does not write: a bottom-up file of its, with the rows
# in the other order and the height negative.
"$convert" -size 83x33 gradient:red-blue -type TrueColor -strip "BMP3:$work/bottom-up.bmp"
perl -e '
    local $/; open my $in, "<:raw", $ARGV[0] or die; my $bmp = <$in>;
    my ($offset) = unpack("V", substr($bmp, 10, 4));
    my ($width, $height, $planes, $bits) = unpack("l<l<vv", substr($bmp, 18, 12));
    $height > 0 && $bits == 24 or die "not a bottom-up 24-bit bitmap";
    my $stride = int(($width * 3 + 3) / 4) * 4;
    my @rows = map { substr($bmp, $offset + $_ * $stride, $stride) } 0 .. $height - 1;
    substr($bmp, 22, 4) = pack("l<", -$height);
    substr($bmp, $offset, $stride * $height) = join("", reverse @rows);
    open my $out, ">:raw", $ARGV[1] or die; print $out $bmp;' "$work/bottom-up.bmp" "$out/bmp-topdown.bmp"

# The GIFs, of both versions.
picture gif-87a.gif 89x35 GIF87:
picture gif-89a.gif 97x39 ''

# The WebPs, one of each header: lossy (VP8), lossless (VP8L), and lossy with transparency, which
# the extended header (VP8X) introduces; and the widest a WebP can be, 16,383 pixels.
picture webp-lossy.webp 101x43 -quality 80 ''
picture webp-lossless.webp 103x47 -define webp:lossless=true ''
"$convert" -size 107x53 gradient:red-none -strip -quality 80 "$out/webp-alpha.webp"
picture webp-widest.webp 16383x3 -define webp:lossless=true ''

# Each picture's size as the encoder reads it back.
sizes=$out/sizes.txt
{
    echo "# name width height, as ImageMagick's identify reads them; written by $(basename "$0")"
    for file in "$out"/*.jpg "$out"/*.jpeg "$out"/*.png "$out"/*.bmp "$out"/*.gif "$out"/*.webp; do
        echo "$(basename "$file") $("$identify" -format '%w %h' "$file")"
    done
} >"$sizes"
cat "$sizes"
