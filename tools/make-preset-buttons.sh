#!/bin/sh
# Draws the nine preset pictures of the mouse-over buttons into data/: three sets (1 to 3) of
# a normal ("up"), a mouse-over ("dn") and a clicked ("on") picture, each 80 by 24 pixels.
# Needs ImageMagick's "convert". Run from anywhere; the pictures go beside the script's data/.
set -eu
data="$(cd "$(dirname "$0")/.." && pwd)/data"
# set  face  light  dark  mark
sets="1 #3a6ea5 #8fb4dc #1d3a5c #ffd24a
2 #4a8a3a #9fd28c #24451c #ffffff
3 #a53a3a #dc8f8f #5c1d1d #ffe08a"
echo "$sets" | while read -r n face light dark mark; do
    draw() { # name, top-left edge colour, bottom-right edge colour, inner colour, mark colour
        convert -size 80x24 "xc:$4" \
            -fill none -stroke "$2" -draw "line 0,0 79,0" -draw "line 0,0 0,23" \
            -stroke "$3" -draw "line 0,23 79,23" -draw "line 79,0 79,23" \
            -stroke none -fill "$5" -draw "polygon 10,7 10,17 18,12" \
            +dither -colors 16 "GIF87:$data/psbtn$n$1.gif"
    }
    draw up "$light" "$dark" "$face" "$light"
    draw dn "$light" "$dark" "$light" "$mark"
    draw on "$dark" "$light" "$dark" "$mark"
done
