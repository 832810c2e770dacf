#!/bin/sh
# One scroll step of the specimen against the same step in a plain Qt window (see
# scroll_bench.cpp for the sides and what the figures leave out), offscreen, then under Xvfb.
# Usage: bench/scroll.sh [build-dir] [rounds] [steps-per-round]
set -eu
build=${1:-build}
home=$(mktemp -d "${TMPDIR:-/tmp}/liramond-bench-XXXXXX")
trap 'rm -rf -- "$home"' EXIT
chmod 700 "$home"
set -- "$build/bench/scroll_bench" "${2:-21}" "${3:-180}"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home"
QT_QPA_PLATFORM=offscreen "$@" 2>/dev/null
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x800x24" "$@" 2>/dev/null
