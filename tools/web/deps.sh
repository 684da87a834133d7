#!/usr/bin/env bash
# Builds the browser build's libraries (zlib, libpng, FreeType, Bullet, SDL2) for WebAssembly
# from Debian's own source packages, and prints the folder they are installed in.
# They are kept in the user's cache folder under a key made of the source versions, the
# compiler's version and the build's options: a second run finds them and builds nothing.
#   tools/web/deps.sh            prints the prefix (building it first if it is not cached)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"

# Pinned to the main suite's versions: the security suite's sources are not served.
SOURCES=("zlib=1:1.2.13.dfsg-1" "libpng1.6=1.6.39-2+deb12u5" "freetype=2.12.1+dfsg-5+deb12u4"
  "bullet=3.24+dfsg-2" "libsdl2=2.26.5+dfsg-1")

# Read whole (a pipe closed early makes emcc fail).
emcc_banner=$(emcc --version)
emcc_version=$(sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p' <<<"$emcc_banner")
key=$(printf '%s\n' "${SOURCES[@]}" "patched" "emcc=$emcc_version" "threads=$WEB_THREADS" "flags=$WEB_DEP_FLAGS" | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/chainroll/web-deps
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "web deps: $*" >&2; }
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d "$cache.build.XXXXXX" 2>/dev/null || { mkdir -p "$cache"; mktemp -d "$cache.build.XXXXXX"; })
trap 'rm -rf "$work"' EXIT
stage=$work/prefix
mkdir -p "$stage/include" "$stage/lib" "$work/src"

# apt-get source needs source entries: the machine's own mirror, as deb-src.
ensure_sources() {
  if apt-cache showsrc zlib 2>/dev/null | grep -q '^Package: zlib'; then return; fi
  log "adding deb-src entries for the main suites"
  local sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo tee /etc/apt/sources.list.d/chainroll-web-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  $sudo apt-get update -qq
}
ensure_sources

fetch() {  # name=version -> the unpacked source, with Debian's patches (its security fixes) applied
  local spec=$1 name=${1%%=*}
  (cd "$work/src" && apt-get source -qq --only-source --download-only "$spec" >/dev/null &&
    dpkg-source -x "$name"_*.dsc "$name" >/dev/null) || { echo "web deps: cannot get the source of $spec" >&2; return 1; }
  echo "$work/src/$name"
}

cmake_build() {  # source folder, build folder, options...
  local src=$1 bld=$2; shift 2
  emcmake cmake -S "$src" -B "$bld" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$WEB_DEP_FLAGS" -DCMAKE_CXX_FLAGS="$WEB_DEP_FLAGS" "$@" >"$bld.log" 2>&1 ||
    { tail -30 "$bld.log" >&2; return 1; }
  cmake --build "$bld" -j"$jobs" >>"$bld.log" 2>&1 || { tail -30 "$bld.log" >&2; return 1; }
  cmake --install "$bld" >>"$bld.log" 2>&1 || { tail -30 "$bld.log" >&2; return 1; }
}

log "zlib"
src=$(fetch "${SOURCES[0]}")
# Its CMake wants win32/, which the Debian tarball lacks: the library is its C files.
mkdir -p "$work/zlib"
for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
  emcc $WEB_DEP_FLAGS -O2 -DHAVE_UNISTD_H -DZ_HAVE_UNISTD_H -c "$src/$f.c" -o "$work/zlib/$f.o"
done
emar rcs "$stage/lib/libz.a" "$work/zlib"/*.o
cp "$src/zlib.h" "$src/zconf.h" "$stage/include/"

log "libpng"
src=$(fetch "${SOURCES[1]}")
cmake_build "$src" "$work/png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$stage/lib/libz.a" -DZLIB_INCLUDE_DIR="$stage/include"

log "FreeType"
src=$(fetch "${SOURCES[2]}")
cmake_build "$src" "$work/freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$stage/lib/libz.a" -DZLIB_INCLUDE_DIR="$stage/include" \
  -DPNG_LIBRARY="$stage/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$stage/include"

log "Bullet"
src=$(fetch "${SOURCES[3]}")
cmake_build "$src" "$work/bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF

log "SDL2"
src=$(fetch "${SOURCES[4]}")
cmake_build "$src" "$work/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

# Published whole or not at all: another run never sees half a prefix.
touch "$stage/.complete"
mkdir -p "$cache"
rm -rf "$prefix"
mv "$stage" "$prefix"
log "cached in $prefix"
echo "$prefix"
