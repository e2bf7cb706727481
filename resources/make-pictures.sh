#!/bin/sh
# Regenerates the pictures and the icon in this folder (ImageMagick, python3, Wine's fonts).
set -eu
cd "$(dirname "$0")"
font=/usr/share/wine/fonts/tahomabd.ttf
thin=/usr/share/wine/fonts/tahoma.ttf

convert -size 640x480 gradient:'#1d3b53'-'#6f9fb8' \
    \( -size 640x480 radial-gradient:'#ffffff30'-'#00000000' \) -compose over -composite \
    -fill '#ffffff18' -draw 'circle 520,120 520,330' -fill '#ffffff10' -draw 'circle 90,430 90,560' \
    -font "$font" -pointsize 64 -fill white -gravity center -annotate +0-40 'Zentrova' \
    -font "$thin" -pointsize 20 -fill '#dbe9f1' -annotate +0+25 'starting, please wait' \
    -strip -quality 88 -sampling-factor 4:2:0 JPEG:background.jpg

convert -size 208x208 gradient:'#f4f8fb'-'#c9dce8' \
    -fill '#1d3b53' -draw 'circle 104,84 104,40' -fill '#6f9fb8' -draw 'circle 104,84 104,58' \
    -font "$font" -pointsize 30 -fill '#1d3b53' -gravity south -annotate +0+36 'Zentrova' \
    -font "$thin" -pointsize 12 -fill '#44657a' -annotate +0+18 'loading...' \
    -strip -quality 90 JPEG:splash.jpg

python3 make-icon.py tesmiro.ico
