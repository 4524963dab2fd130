#!/usr/bin/env bash
# Makes the PNG sizes of the application icon from icons/kestrova.svg. The
# PNGs are kept in the repository, so building needs no SVG renderer; run this
# again after changing the SVG (needs rsvg-convert, Debian package
# librsvg2-bin). Every size is a whole multiple of the 16x16 drawing, so the
# pixels stay crisp squares.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "kestrova-$size.png" kestrova.svg
done
