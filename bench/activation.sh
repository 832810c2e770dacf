#!/bin/sh
# The activation work of a click against an in-process floor at 12, 120 and 1200 fonts, fc-list's
# own time, and the whole click against a plain Qt click; offscreen, then under Xvfb when
# xvfb-run is there. Everything runs in a throw-away HOME with its own fontconfig cache.
# Usage: bench/activation.sh [pairs at 12 fonts] [build folder] [counts...]
set -eu
pairs=${1:-21}
build=${2:-build}
[ $# -ge 2 ] && shift 2 || shift $#
source_dir=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build=$source_dir/$build ;; esac
ninja -C "$build" activation_bench >/dev/null

root=$(mktemp -d "${TMPDIR:-/tmp}/liramond-bench-XXXXXX")
trap 'rm -rf "$root"' EXIT
export HOME=$root/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$root/runtime
mkdir -p "$XDG_DATA_HOME/fonts" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME/fontconfig" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Fontconfig writes its caches into the throw-away HOME, not the system's.
export FONTCONFIG_FILE=$root/fonts.conf
cat >"$FONTCONFIG_FILE" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <cachedir>$XDG_CACHE_HOME/fontconfig</cachedir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
fc-cache "$XDG_DATA_HOME/fonts" >/dev/null 2>&1 || true
echo "system fonts: $(fc-list | wc -l)"

QT_QPA_PLATFORM=offscreen "$build/bench/activation_bench" "$build/Liramond" "$pairs" "$@"
if command -v xvfb-run >/dev/null; then
    echo
    env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1024x768x24" \
        "$build/bench/activation_bench" "$build/Liramond" "$pairs" "$@"
fi
