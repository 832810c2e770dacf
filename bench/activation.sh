#!/bin/sh
# The activation work of a click against its floors at 12, 120 and 1200 fonts, and fc-list's own
# time, offscreen (see activation_bench.cpp). In a throw-away HOME with its own fontconfig cache.
# Usage: bench/activation.sh [build folder] [pairs] [counts...]
set -eu
bench=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
pairs=${2:-21}
[ $# -ge 2 ] && shift 2 || shift $#
. "$bench/environment.sh"
echo "system fonts: $(fc-list | wc -l)"
QT_QPA_PLATFORM=offscreen "$build/bench/activation_bench" "$build/Liramond" "$pairs" "$@"
