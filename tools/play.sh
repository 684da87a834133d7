#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. On a machine without a display it
# plays a short autoplay demo offscreen and writes screenshots to ./shots.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)" --target chainroll
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: playing a 30 s autoplay demo offscreen, screenshots in ./shots"
  mkdir -p shots
  # The demo sends nothing past the machine: its requests go to a closed local port.
  CHAINROLL_NET_REDIRECT=http://127.0.0.1:9/ SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null build/release/chainroll --offscreen --autoplay --seed 1 \
    --seconds 30 --shots shots --shot-every 2 --prefs shots/demo_prefs.json "$@"
  ls shots/*.png | head -n 20
else
  exec build/release/chainroll "$@"
fi
