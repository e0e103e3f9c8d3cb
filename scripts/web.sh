#!/usr/bin/env bash
# The browser build: installs what it needs, builds SDL2 and its companions for WebAssembly once
# into a kept prefix, builds the game into build-web/ and assembles the site in build-web/site/.
#
#   scripts/web.sh            build (toolchain, libraries once, game, site)
#   scripts/web.sh --serve    serve build-web/site on 127.0.0.1 and print the address
#   scripts/web.sh --libs     only make sure the library prefix is built
#
# Contract with the page half (web/):
#   web/assemble.sh BUILD_DIR SITE_DIR
#     BUILD_DIR holds the game's Emscripten output: lumivar.js, lumivar.wasm, lumivar.data
#     (the preloaded assets/ and fonts, mounted at /assets and /fonts), and lumivar-prepare.js
#     and .wasm, the same game for node, which the page half runs to rasterise the first
#     screen's pictures at build time. It writes the whole site into SITE_DIR
#     (emptied first by this script): the page, its glue, the manifest, the service worker,
#     pre-compressed copies. The C++ hooks the page may call are listed in docs/web.md.
#
# Environment: LUMIVAR_WEB_PREFIX overrides where the libraries are kept (default
# ${XDG_CACHE_HOME:-$HOME/.cache}/lumivar-web/prefix-RECIPE, RECIPE naming how they are built, so
# clones that build them differently never rebuild each other's); LUMIVAR_WEB_PORT the serving port.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source "$root/scripts/apt.sh"
cache=${XDG_CACHE_HOME:-$HOME/.cache}/lumivar-web
prefix=""  # set by ensure_libs
build=$root/build-web
site=$build/site
jobs=${LUMIVAR_JOBS:-6}

# Emscripten's tools run on node; Debian keeps the modules they load here.
export NODE_PATH=/usr/share/nodejs
# Node 20's fetch trips Emscripten's output and CMake's try-runs under node.
export NODE_OPTIONS=--no-experimental-fetch

serve() {
  [ -f "$site/index.html" ] || { echo "web: no site yet; run scripts/web.sh first" >&2; exit 1; }
  exec node "$root/scripts/web_serve.mjs" "$site" "${LUMIVAR_WEB_PORT:-8080}"
}

install_packages() {
  local packages=(emscripten chromium nodejs dpkg-dev cmake make pkg-config python3
                  nlohmann-json3-dev fonts-wqy-microhei fonts-dejavu-core)
  command -v npm >/dev/null || packages+=(npm)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "web: these packages are missing; install them with:"
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
  echo "web: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt_get update -q
  apt_get install -y -q --no-install-recommends "${missing[@]}"
}

# Source packages need a deb-src entry: the machine's own Debian entries, retyped, so no host
# name is ever written here.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/lumivar-src.sources
  [ -f "$list" ] && return 0
  if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources ||
     grep -qs '^deb-src' /etc/apt/sources.list; then
    return 0
  fi
  local made=""
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -q 'debian' "$f" || continue
    made+=$(sed -e 's/^Types:.*/Types: deb-src/' "$f")$'\n\n'
  done
  if [ -z "$made" ] && [ -f /etc/apt/sources.list ]; then
    made=$(sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list)
    list=/etc/apt/sources.list.d/lumivar-src.list
  fi
  [ -n "$made" ] || { echo "web: no Debian entry in the apt sources to copy for deb-src" >&2; exit 1; }
  [ "$(id -u)" -eq 0 ] || { echo "web: a deb-src entry is needed (run as root once)" >&2; exit 1; }
  printf '%s\n' "$made" >"$list"
  apt_get update -q
}

# Everything that decides what the prefix holds; a change rebuilds it.
recipe_id() {
  # The version's first line taken from the whole output: a reader that stops early can break
  # emcc's pipe, and under pipefail that failed the whole build now and then.
  local version
  version=$(emcc --version)
  { declare -f build_libs; printf '%s\n' "${version%%$'\n'*}"; } | sha256sum | cut -c1-16
}

build_libs() {
  local src=$cache/src
  rm -rf "$src" "$prefix.new"
  mkdir -p "$src" "$prefix.new"
  local P=$prefix.new
  local pkg v
  for pkg in libsdl2 libsdl2-ttf libsdl2-image freetype libzstd; do
    # The candidate's source first; an archive may lack it (a security update's, say), and then
    # the newest version it does have.
    (cd "$src" && apt_get source -q --download-only "$pkg" 2>/dev/null) && continue
    for v in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -ruV); do
      (cd "$src" && apt_get source -q --download-only "$pkg=$v" 2>/dev/null) && continue 2
    done
    echo "web: cannot fetch the source of $pkg" >&2
    return 1
  done
  (cd "$src" && for d in *.dsc; do dpkg-source -q -x "$d" >/dev/null; done)
  # WebGL answers a framebuffer check only after a round trip to the GPU process, and SDL checks
  # at every change of render target: a texture it made itself is always complete, so the check
  # goes (a failure would still show at drawing).
  local gles2
  gles2=$(ls "$src"/libsdl2-2*/src/render/opengles2/SDL_render_gles2.c)
  sed -i 's|status = data->glCheckFramebufferStatus(GL_FRAMEBUFFER);|status = GL_FRAMEBUFFER_COMPLETE;|' "$gles2"
  grep -q 'status = GL_FRAMEBUFFER_COMPLETE;' "$gles2" || { echo "web: SDL's framebuffer check not found" >&2; return 1; }
  local common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$P"
                -DCMAKE_FIND_ROOT_PATH="$P" -DCMAKE_PREFIX_PATH="$P")
  one() {  # one(dir-glob, cmake options...)
    local dir
    dir=$(ls -d "$src"/$1 | head -1); shift
    echo "web: building ${dir#"$src"/}"
    CFLAGS=-O2 emcmake cmake -S "$dir" -B "$dir/build-em" "${common[@]}" "$@" >"$dir/configure.log" 2>&1 ||
      { tail -30 "$dir/configure.log"; return 1; }
    cmake --build "$dir/build-em" -j"$jobs" >"$dir/build.log" 2>&1 || { tail -30 "$dir/build.log"; return 1; }
    cmake --install "$dir/build-em" >/dev/null
  }
  one 'libsdl2-2*' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
      -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF \
      -DSDL_POWER=OFF -DSDL_THREADS=OFF
  one 'freetype-2*' -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
      -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  # zstd packs the kept pictures, as on the desktop.
  one 'libzstd-1*/build/cmake' -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF -DZSTD_BUILD_SHARED=OFF \
      -DZSTD_BUILD_STATIC=ON -DZSTD_MULTITHREAD_SUPPORT=OFF -DZSTD_LEGACY_SUPPORT=OFF
  one 'libsdl2-ttf-2*' -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  one 'libsdl2-image-2*' -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
      -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SVG=ON \
      -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
      -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
      -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
      -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  # SDL2_ttf and SDL2_image install no pkg-config file; the game finds them by one.
  for lib in SDL2_ttf SDL2_image; do
    v=$(ls -d "$src"/libsdl2-"$( [ $lib = SDL2_ttf ] && echo ttf || echo image )"-2* | head -1)
    v=${v##*-}
    cat >"$P/lib/pkgconfig/$lib.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $lib
Description: $lib for WebAssembly
Version: $v
Requires: sdl2$( [ $lib = SDL2_ttf ] && echo ' freetype2' )
Libs: -L\${libdir} -l$lib
Cflags: -I\${includedir}/SDL2
EOF
  done
  # Installed files name the prefix they were built for; the kept one is the final path.
  grep -rlI --null "$P" "$P" | xargs -0 -r sed -i "s|$P|$prefix|g"
  recipe_id >"$P/.recipe"
  rm -rf "$prefix"
  mv "$P" "$prefix"
  rm -rf "$src"
}

# One build of the prefix at a time; a second caller waits and then finds it done.
ensure_libs() {
  mkdir -p "$cache"
  exec 9>"$cache/lock"
  flock 9
  local want
  want=$(recipe_id)
  prefix=${LUMIVAR_WEB_PREFIX:-$cache/prefix-$want}
  if [ "$(cat "$prefix/.recipe" 2>/dev/null)" != "$want" ]; then
    ensure_deb_src
    build_libs
  fi
  flock -u 9
  exec 9>&-
}

case "${1:-}" in
  --serve) serve ;;
  --libs) install_packages; ensure_libs; exit 0 ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--serve|--libs]" >&2; exit 2 ;;
esac

install_packages
ensure_libs

# The game. The JSON library is header-only: its headers are copied beside the build, since
# the host's include folder must not be searched by a WebAssembly compiler.
mkdir -p "$build/json-include"
rm -rf "$build/json-include/nlohmann"
cp -a /usr/include/nlohmann "$build/json-include/"  # their times kept: no rebuild
# A build configured against another prefix would keep finding that one's libraries.
[ "$(cat "$build/.prefix" 2>/dev/null)" = "$prefix" ] || rm -f "$build/CMakeCache.txt"
echo "$prefix" >"$build/.prefix"
PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$prefix;$build/json-include" -DLUMIVAR_JSON_INCLUDE="$build/json-include" \
  -DLUMIVAR_WEB_FALLBACK_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf >"$build/configure.log" 2>&1 ||
  { tail -30 "$build/configure.log"; exit 1; }
cmake --build "$build" --target lumivar lumivar-prepare -j"$jobs"

# The site.
rm -rf "$site"
mkdir -p "$site"
web/assemble.sh "$build" "$site"
echo "web: the site is in $site (scripts/web.sh --serve serves it)"
