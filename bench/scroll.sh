#!/bin/sh
# One scroll step of the specimen against one drawPixmap of the same picture.
# Usage: bench/scroll.sh [build-dir] [rounds] [steps-per-round]. Offscreen unless DISPLAY is set.
set -eu
build=${1:-build}
home=$(mktemp -d "${TMPDIR:-/tmp}/liramond-bench-XXXXXX")
trap 'rm -rf -- "$home"' EXIT
if [ -z "${DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi
HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home \
    "$build/bench/scroll_bench" "${2:-21}" "${3:-180}"
