# What every browser build script needs: Debian's emscripten, made to work under the machine's
# node, and the build's options. Sourced, not run.
# Debian's emcc needs its JavaScript modules from the system's node folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# No threads: the page then runs from any static host, with no cross-origin isolation.
WEB_THREADS=0
WEB_DEP_FLAGS="-fexceptions"
export WEB_THREADS WEB_DEP_FLAGS
