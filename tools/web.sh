#!/usr/bin/env bash
# The browser build.
#   tools/web.sh               builds the game for the browser into build/web/ (index.html and
#                              what it loads; nothing is fetched from elsewhere at run time)
#   tools/web.sh serve [PORT]  serves build/web/ on 127.0.0.1 (default port 8080)
# The libraries (zlib, libpng, FreeType, Bullet, SDL2) are built once from Debian's sources and
# kept in the user's cache folder (tools/web/deps.sh). The build has no threads, so it needs no
# cross-origin isolation and runs from any static host.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ "${1:-}" = "serve" ]; then
  exec /usr/bin/python3 tools/web/serve.py "$root/build/web" "${2:-8080}"
fi
[ $# -eq 0 ] || { echo "usage: tools/web.sh [serve [PORT]]" >&2; exit 2; }

# Debian's emscripten, the source-package tools and the font cutter, if missing.
need=()
for p in emscripten dpkg-dev python3-fonttools; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
source tools/web/env.sh
jobs=${JOBS:-$(nproc)}

prefix=$(JOBS=$jobs tools/web/deps.sh)
obj=$root/build/web-obj
out=$root/build/web
mkdir -p "$obj"
/usr/bin/python3 tools/web/pack_fonts.py "$obj/fonts"

echo "== web: the game"
emcmake cmake -S . -B "$obj" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCHAINROLL_TESTS=OFF \
  -DCHAINROLL_BENCH=OFF -DCHAINROLL_WEB_PREFIX="$prefix" -DCHAINROLL_WEB_FONTS="$obj/fonts" >/dev/null
cmake --build "$obj" -j"$jobs" --target chainroll seed_report

# The icons are drawn by the desktop build (tools/web/make_icons.py); it is built if missing.
if [ ! -x build/release/chainroll ]; then
  echo "== web: the desktop build, for the icons"
  tools/deps.sh
  cmake --preset release >/dev/null
  cmake --build build/release -j"$jobs" --target chainroll seed_report
fi

# The page: assembled aside, then put in place whole.
stage=$(mktemp -d "$root/build/web.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp "$obj/chainroll.js" "$obj/chainroll.wasm" "$obj/chainroll.data" "$stage/"
cp web/index.html web/manifest.webmanifest "$stage/"
/usr/bin/python3 tools/web/make_icons.py "$stage"
files=$(cd "$stage" && ls | sort | sed 's/.*/"&"/' | paste -sd, -)
version=$(cd "$stage" && cat $(ls | sort) | sha256sum | cut -c1-16)
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|[\"./\", $files]|" web/sw.js >"$stage/sw.js"
chmod 755 "$stage"
rm -rf "$out.old"
[ -d "$out" ] && mv "$out" "$out.old"
mv "$stage" "$out"
rm -rf "$out.old"
trap - EXIT
echo "== web: built $out (serve it with: tools/web.sh serve)"
