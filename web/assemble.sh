#!/usr/bin/env bash
# Writes the browser build's static site from the game's Emscripten output.
#
#   web/assemble.sh BUILD_DIR SITE_DIR
#
# BUILD_DIR holds lumivar.js, lumivar.wasm and lumivar.data (scripts/web.sh builds them; the data
# carries assets/ and DejaVu Sans, not the CJK face) and lumivar-prepare.js and .wasm (the same
# game for node, which rasterises the first screen's pictures for the site). SITE_DIR receives the whole site, which any
# static host can serve:
#   index.html, page.css, page.js      the page around the canvas (web/)
#   lumivar.js, .wasm, .data           the game
#   fonts/wqy-subset.ttf               WenQuanYi Micro Hei cut to every character the game ships,
#                                      the only CJK face the first screen waits for
#   fonts/wqy-microhei.ttc             the whole face, fetched after the first frame
#   prepared/1080x1920-HASH.lvk        the first screen's pictures and texts, rasterised at build
#                                      time for that drawing buffer (a first visit's)
#   manifest.webmanifest, icons/       for adding the game to a home screen (icons drawn from
#                                      the game's own art)
#   sw.js                              the offline copy: every file above, versioned by content
#   LICENSES.md                        what the build bundles, and under which terms
#   *.gz, *.br                         pre-compressed copies, for hosts that serve them
# It prints the sizes, and what the first screen downloads compressed.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: web/assemble.sh BUILD_DIR SITE_DIR" >&2; exit 2; }
web=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$web")
build=$(cd "$1" && pwd)
mkdir -p "$2"
site=$(cd "$2" && pwd)

# The tools this needs, by Debian package: icons from SVG, the font subset, Brotli copies.
# (/usr/bin/python3 by name: Debian's fontTools is installed for Debian's interpreter.)
declare -A tool=([rsvg-convert]=librsvg2-bin [brotli]=brotli [gzip]=gzip)
missing=()
for t in "${!tool[@]}"; do command -v "$t" >/dev/null || missing+=("${tool[$t]}"); done
/usr/bin/python3 -c 'import fontTools.subset' 2>/dev/null || missing+=(python3-fonttools)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web: these packages are missing; install them with:"
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
  echo "web: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null 2>&1 ||
    { apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null; }
fi

font=""
for f in /usr/share/fonts/truetype/wqy/wqy-microhei.ttc /usr/share/fonts/wqy-microhei/wqy-microhei.ttc; do
  [ -f "$f" ] && { font=$f; break; }
done
[ -n "$font" ] || { echo "web: WenQuanYi Micro Hei is missing (Debian: fonts-wqy-microhei)" >&2; exit 1; }
for f in lumivar.js lumivar.wasm lumivar.data lumivar-prepare.js lumivar-prepare.wasm; do
  [ -f "$build/$f" ] || { echo "web: $build/$f is missing; build the game first (scripts/web.sh)" >&2; exit 1; }
done

# The game and the page.
cp "$build"/lumivar.js "$build"/lumivar.wasm "$build"/lumivar.data "$site/"
cp "$web"/index.html "$web"/page.css "$web"/manifest.webmanifest "$web"/LICENSES.md "$site/"
mkdir -p "$site/licenses"
cp /usr/share/common-licenses/Apache-2.0 "$site/licenses/Apache-2.0.txt"

# The fonts: the subset holds every character of the game's own texts (web/glyphs.py), the face's
# first font of the collection, hinting and kerning kept so a text looks as with the whole face.
mkdir -p "$site/fonts"
glyphs=$(mktemp)
trap 'rm -f "$glyphs"' EXIT
/usr/bin/python3 "$web/glyphs.py" "$repo" "$glyphs"
/usr/bin/python3 -m fontTools.subset "$font" --font-number=0 --text-file="$glyphs" \
  --output-file="$site/fonts/wqy-subset.ttf" --layout-features='*' --name-IDs='*' 2>/dev/null
cp "$font" "$site/fonts/wqy-microhei.ttc"

# The first screen's pictures and texts, rasterised now by the game's own code under node with
# the subset as the page places it (app/web/prepare_main.cpp), for a drawing buffer of the
# canvas's own 1080 x 1920 (a phone 360 CSS pixels wide at a pixel ratio of 3). A first visit
# at that size decodes them instead of rasterising (web/page.js, app/web/pre.js). The file's
# name carries its content, so a visit that took one takes a new build's again.
mkdir -p "$site/prepared"
NODE_OPTIONS=--no-experimental-fetch node "$build/lumivar-prepare.js" "$site/fonts/wqy-subset.ttf" \
  "$site/prepared/first.lvk" >"$build/prepare.log" 2>&1 || { tail -20 "$build/prepare.log" >&2; exit 1; }
grep '^prepare:' "$build/prepare.log" | sed 's/^prepare:/web: prepared/'
prepared=prepared/1080x1920-$(sha256sum "$site/prepared/first.lvk" | cut -c1-16).lvk
mv "$site/prepared/first.lvk" "$site/$prepared"
sed "s|/\*@PREPARED@\*/{}|{ '1080x1920': '$prepared' }|" "$web/page.js" >"$site/page.js"
grep -q "'1080x1920': '$prepared'" "$site/page.js" || { echo "web: page.js has no table of prepared files" >&2; exit 1; }

# Icons, from the first heroine's portrait (the desktop build's icon too).
mkdir -p "$site/icons"
art=$repo/assets/pictures/juese/0.svg
for px in 32 180 192 512; do
  rsvg-convert -w "$px" -h "$px" "$art" -o "$site/icons/icon-$px.png"
done
# A launcher crops a maskable icon to its own shape, keeping the middle 80%: the face is there.
cp "$site/icons/icon-512.png" "$site/icons/icon-maskable-512.png"

# The service worker: the file list and a version made of every file's content, so any change
# to the build makes a new worker, and a new worker a new cache.
files=$(cd "$site" && find . -type f ! -name sw.js ! -name '*.gz' ! -name '*.br' | sed 's|^\./||' | LC_ALL=C sort)
version=$(cd "$site" && sha256sum $files | sha256sum | cut -c1-16)
list=$(printf '%s\n' ./ $files | /usr/bin/python3 -c 'import json,sys; print(json.dumps([l.strip() for l in sys.stdin if l.strip()]))')
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$web/sw.js" >"$site/sw.js"

# Pre-compressed copies of everything but the pictures (PNG is compressed already).
(cd "$site" && find . -type f ! -name '*.gz' ! -name '*.br' ! -name '*.png' -print0 |
  xargs -0 -P "${LUMIVAR_JOBS:-6}" -I{} sh -c 'gzip -9 -n -k -f "{}" && brotli -q 11 -k -f "{}"')

# Sizes: the whole site, and what a first visit downloads before the first frame (the full font
# and the service worker's fetches come after it).
first="index.html page.css page.js lumivar.js lumivar.wasm lumivar.data fonts/wqy-subset.ttf $prepared manifest.webmanifest icons/icon-32.png icons/icon-192.png"
/usr/bin/python3 - "$site" $first <<'EOF'
import os, sys
site, first = sys.argv[1], sys.argv[2:]
def size(f, tail=""):
    p = os.path.join(site, f + tail)
    return os.path.getsize(p) if os.path.exists(p) else os.path.getsize(os.path.join(site, f))
files = [os.path.relpath(os.path.join(d, f), site) for d, _, fs in os.walk(site) for f in fs
         if not f.endswith((".gz", ".br"))]
mb = lambda n: f"{n / 1e6:.2f} MB"
print(f"web: site {mb(sum(size(f) for f in files))}, {mb(sum(size(f, '.gz') for f in files))} gzip, "
      f"{mb(sum(size(f, '.br') for f in files))} brotli")
print(f"web: first screen {mb(sum(size(f) for f in first))}, {mb(sum(size(f, '.gz') for f in first))} gzip, "
      f"{mb(sum(size(f, '.br') for f in first))} brotli")
EOF
