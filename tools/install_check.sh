#!/usr/bin/env bash
# Checks that the game installs like a desktop program and plays from where it was installed.
#   tools/install_check.sh            the whole check, from a fresh clone of the committed HEAD:
#                                     build, `cmake --install` into a temporary prefix, validate
#                                     the menu entry and the metainfo, make the Debian package,
#                                     move the clone away, play 3 autoplay runs from another
#                                     folder; then, as root with debootstrap, install the package
#                                     in a clean Debian chroot, start it from its menu entry,
#                                     play the same runs and remove it
#   tools/install_check.sh --quick [BUILD_DIR]   only install an existing build (default
#                                     build/release) into a temporary prefix and play the runs
# The chroot's base system is made once with `debootstrap --variant=minbase bookworm` from the
# mirror apt uses here and kept as a tarball (CHROOT_BASE, default
# /var/tmp/chainroll-bookworm-minbase.tar); each check unpacks a fresh copy. NO_CHROOT=1 skips it.
# The game's runs have no network (a private network namespace), so its connectivity check
# reaches nobody.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
quick=""
if [ "${1:-}" = "--quick" ]; then
  quick=1
  build=${2:-build/release}
fi
jobs=${JOBS:-4}
work=$(mktemp -d /tmp/chainroll-install-check.XXXXXX)
chroot_dir=""
cleanup() {
  if [ -n "$chroot_dir" ]; then
    umount "$chroot_dir/proc" 2>/dev/null || true
    umount "$chroot_dir/dev" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
say() { echo "install_check: $*"; }
fail() { say "FAILED: $*"; exit 1; }

# Runs a command with no network: a network namespace of its own (as root, or through a user
# namespace). Where neither can be made, the installed copy's connectivity address is pointed at
# a closed local port instead ($1 is then the installed data folder).
offline_mode=""
if unshare -n true 2>/dev/null; then offline_mode="unshare -n"
elif unshare -rn true 2>/dev/null; then offline_mode="unshare -rn"; fi
offline() {
  local data=$1; shift
  if [ -z "$offline_mode" ]; then
    sed -i 's#"connectivity_url": "[^"]*"#"connectivity_url": "http://127.0.0.1:9/"#' "$data/scene/run.json"
    "$@"
  else
    $offline_mode "$@"
  fi
}

# Plays 3 autoplay runs of the installed game from a folder that is neither the prefix nor the
# clone, and checks that all three ended.
play_installed() {
  local prefix=$1 log=$work/play.log
  mkdir -p "$work/elsewhere"
  (cd "$work/elsewhere" && offline "$prefix/share/chainroll" "$prefix/bin/chainroll" --headless --autoplay \
    --seed 1 --runs 3 --seconds 360 --prefs "$work/elsewhere/prefs.json" >"$log" 2>&1) ||
    { cat "$log"; fail "the installed game did not play"; }
  local ended
  ended=$(grep -c 'autoplay: level' "$log" || true)
  [ "$ended" -eq 3 ] || { cat "$log"; fail "$ended of 3 runs ended"; }
  grep 'autoplay: level' "$log" | sed 's/^/  /'
}

validate_desktop_files() {
  local prefix=$1
  local desktop=("$prefix"/share/applications/*.desktop) metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
  [ -f "${desktop[0]}" ] && [ -f "${metainfo[0]}" ] || fail "no menu entry or metainfo installed"
  for s in 16 24 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${s}x${s}/apps/org.chainroll.Chainroll.png" ] || fail "no ${s}x${s} icon"
  done
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "${desktop[@]}" || fail "desktop-file-validate"
    say "desktop-file-validate: ok"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "${metainfo[@]}" >"$work/appstream.log" 2>&1 ||
      { cat "$work/appstream.log"; fail "appstreamcli validate"; }
    say "appstreamcli validate: ok"
  fi
}

if [ -n "$quick" ]; then
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
  validate_desktop_files "$work/prefix"
  play_installed "$work/prefix"
  say "quick: installed into a temporary prefix and played 3 runs from another folder"
  exit 0
fi

tools/deps.sh
say "fresh clone of $(git rev-parse --short HEAD) (committed work only)"
git clone --quiet --no-hardlinks "$repo" "$work/clone"
(
  cd "$work/clone"
  cmake --preset release -DCHAINROLL_TESTS=OFF -DCHAINROLL_BENCH=OFF >/dev/null
  cmake --build --preset release -j"$jobs" >/dev/null
  cmake --install build/release --prefix "$work/prefix" >/dev/null
  cd build/release && cpack -G DEB >/dev/null
)
cp "$work"/clone/build/release/chainroll_*.deb "$work/"
deb=$(ls "$work"/chainroll_*.deb)
say "built, installed into $work/prefix, packaged $(basename "$deb")"
validate_desktop_files "$work/prefix"
mv "$work/clone" "$work/moved-away"
say "clone moved away; the installed game plays from another folder:"
play_installed "$work/prefix"
rm -rf "$work/moved-away"

if [ -n "${NO_CHROOT:-}" ]; then say "chroot skipped (NO_CHROOT)"; exit 0; fi
if [ "$(id -u)" -ne 0 ] || ! command -v debootstrap >/dev/null; then
  say "chroot skipped: needs root and debootstrap (apt-get install debootstrap)"
  exit 0
fi

# A clean Debian 12 from the mirror apt already uses.
base=${CHROOT_BASE:-/var/tmp/chainroll-bookworm-minbase.tar}
if [ ! -f "$base" ]; then
  mirror=$(awk '/^URIs:/ && $2 ~ /\/debian\/?$/ { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  say "making the base system once: debootstrap --variant=minbase bookworm from $mirror (minutes)"
  debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log"; fail "debootstrap"; }
  tar -C "$work/base" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf "$work/base"
fi
chroot_dir=$work/chroot
mkdir -p "$chroot_dir"
tar -C "$chroot_dir" -xf "$base"
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
mount -t proc proc "$chroot_dir/proc"
mount --bind /dev "$chroot_dir/dev"
cp "$deb" "$chroot_dir/tmp/"
in_chroot() { chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  DEBIAN_FRONTEND=noninteractive ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$@"; }

in_chroot apt-get update -qq >"$work/apt.log" 2>&1 || { tail "$work/apt.log"; fail "apt-get update in the chroot"; }
in_chroot sh -c "apt-get install -y -qq /tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
  { tail -n 30 "$work/apt.log"; fail "apt-get install of the package in the chroot"; }
say "chroot: apt-get install ./$(basename "$deb") pulled $(grep -c '^Setting up' "$work/apt.log") packages"

# Started as the menu would: the entry's Exec line, drawing offscreen (no display in here). It
# must still be running after 8 s, having reported nothing wrong.
entry=$chroot_dir/usr/share/applications/org.chainroll.Chainroll.desktop
[ -f "$entry" ] || fail "no menu entry installed in the chroot"
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n 1 | sed 's/ *%[a-zA-Z]//g')
status=0
$offline_mode chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root SDL_VIDEODRIVER=offscreen \
  ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy timeout 8 $exec_line >"$work/menu.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/menu.log"; fail "the menu entry's '$exec_line' ended with $status within 8 s"; }
grep -q '^chainroll:' "$work/menu.log" && { cat "$work/menu.log"; fail "the game started from its menu entry reported an error"; }
say "chroot: started from its menu entry ('$exec_line', offscreen) and was still running after 8 s"

mkdir -p "$chroot_dir/tmp/elsewhere"
$offline_mode chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root ALSOFT_DRIVERS=null \
  SDL_AUDIODRIVER=dummy sh -c 'cd /tmp/elsewhere && chainroll --headless --autoplay --seed 1 --runs 3 --seconds 360 --prefs /tmp/elsewhere/prefs.json' \
  >"$work/play.log" 2>&1 || { cat "$work/play.log"; fail "the packaged game did not play"; }
[ "$(grep -c 'autoplay: level' "$work/play.log")" -eq 3 ] || { cat "$work/play.log"; fail "not 3 runs ended"; }
say "chroot: the packaged game played from /tmp/elsewhere:"
grep 'autoplay: level' "$work/play.log" | sed 's/^/  /'

in_chroot dpkg -L chainroll >"$work/files.txt"
in_chroot apt-get purge -y -qq chainroll >>"$work/apt.log" 2>&1 || fail "apt-get purge chainroll"
left=""
while read -r f; do
  case "$f" in /usr/share/chainroll* | /usr/bin/chainroll | *org.chainroll.Chainroll*) [ -e "$chroot_dir$f" ] && left+=" $f" ;; esac
done <"$work/files.txt"
in_chroot dpkg -s chainroll >/dev/null 2>&1 && fail "the package is still known to dpkg after purge"
[ -z "$left" ] || fail "left behind after purge:$left"
say "chroot: removed cleanly ($(wc -l <"$work/files.txt") paths of the package, none left)"
