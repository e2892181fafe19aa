#!/usr/bin/env bash
# Regenerates docs/screenshot.png, the icons in data/icons and the web page's
# views and lessons (docs/orbit-and-map.png, docs/cobweb-twin.png,
# docs/universality.png, docs/histogram.png, docs/cobweb-f3.png,
# docs/distance.png, docs/renormalisation.png, docs/deep-show.png,
# docs/windows.png, docs/cosine.png), drawn off screen by the program's own code, and docs/sweep.gif with
# vantreel-export: no window and no display.
# Needs ImageMagick and zopflipng besides the build dependencies
# (sudo apt-get install imagemagick zopfli).
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in convert zopflipng; do
  if ! command -v "$tool" >/dev/null; then
    echo "make-pictures: needs $tool (sudo apt-get install imagemagick zopfli)" >&2
    exit 1
  fi
done

cmake --preset default >/dev/null
cmake --build --preset default --target draw_pictures vantreel-export

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The pictures that tools/draw_pictures.cpp lists, as PPM files in $tmp.
build/default/tools/draw_pictures "$tmp"
# The diagrams side by side at half size; the rest as they are drawn.
for picture in universality deep-show cosine; do
  convert "$tmp/$picture.ppm" -resize 50% -strip "docs/$picture.png"
done
# The windows' chaos is noise to a compressor: 24 colours keep its greys,
# its strip's orange and its ticks' green at a third of the bytes.
convert "$tmp/windows.ppm" -resize 50% -dither None -colors 24 -strip docs/windows.png
for picture in screenshot orbit-and-map cobweb-twin histogram cobweb-f3 distance renormalisation; do
  convert "$tmp/$picture.ppm" -strip "docs/$picture.png"
done
# Recompressed without loss, so that the README's pictures weigh less.
for picture in universality deep-show cosine windows histogram cobweb-f3 distance renormalisation; do
  zopflipng -y -m "docs/$picture.png" "docs/$picture.png" >/dev/null
done

# The icon is the spiral's corner of the frame, its one-pixel line thickened
# so that it survives the reduction, more for the smaller sizes. The web page
# loads the 192 and 512 px ones, which keep eight grey levels: enough for
# their edges, and they weigh a third less.
eight_greys=(-dither None -colors 8)
for size_radius_web in 512:2:web 256:2.5 192:2.75:web 128:3 64:3.5 48:4; do
  IFS=: read -r size radius web <<<"$size_radius_web"
  dir="data/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  convert "$tmp/icon.ppm" -crop 240x240+0+128 +repage -morphology Dilate "Disk:$radius" \
    -resize "${size}x${size}" ${web:+"${eight_greys[@]}"} -strip "$dir/vantreel.png"
done
# The web page's maskable icon: the same picture within the middle of a black
# square, inside the circle that every mask shape keeps.
mkdir -p data/icons/maskable
convert "$tmp/icon.ppm" -crop 240x240+0+128 +repage -morphology Dilate "Disk:2.5" \
  -resize 288x288 -background black -gravity center -extent 512x512 "${eight_greys[@]}" -strip \
  data/icons/maskable/vantreel-512.png
# Recompressed without loss, so that the page's first visit fetches less.
for icon in data/icons/hicolor/*/apps/vantreel.png data/icons/maskable/vantreel-512.png; do
  zopflipng -y -m "$icon" "$icon" >/dev/null
done
# r = 2.9 to 3.7 in steps of 0.008: the fixed point, period doubling, chaos.
build/default/export/vantreel-export --output docs/sweep.gif --first 1450 --count 400 --every 4 --delay 50

echo "make-pictures: wrote docs/screenshot.png, docs/orbit-and-map.png, docs/cobweb-twin.png, docs/universality.png, docs/histogram.png, docs/cobweb-f3.png, docs/distance.png, docs/renormalisation.png, docs/deep-show.png, docs/windows.png, docs/cosine.png, docs/sweep.gif, data/icons/hicolor/*/apps/vantreel.png and data/icons/maskable/vantreel-512.png"
