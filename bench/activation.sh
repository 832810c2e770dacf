#!/bin/sh
# Times a whole activation click and a whole deactivation click of the twelve fonts, each until a
# new process lists (or no longer lists) them, against the floor: the same twelve links made (or
# removed) by a shell loop, then fc-cache on that folder and the same listing.
# Usage: bench/activation.sh [runs] [build folder]
set -eu
runs=${1:-21}
build=${2:-build}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build=$source_dir/$build ;; esac

ninja -C "$build" activation_bench >/dev/null
bundle=$build/Liramond
fonts=$bundle/Resources/appFonts
identifier=$(sed -n 's/^Identifier=//p' "$bundle/Resources/bundle.ini")
files="Brisvane Cordelin Dorvessa Elvask Fennoch Galvire Hestrin Iverlach Jorvanne JorvanneBold
JorvanneBoldItalic JorvanneItalic"

root=$(mktemp -d "${TMPDIR:-/tmp}/liramond-bench-XXXXXX")
trap 'rm -rf "$root"' EXIT
export HOME=$root/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$root/runtime QT_QPA_PLATFORM=offscreen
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
fc-list >/dev/null

now() { date +%s%N; }
# Counts the twelve families in a listing that fc-list wrote (outside the timed part).
ours_listed() {
    tr ',' '\n' <"$root/listed" | sed 's/^ *//' | sort -u >"$root/families"
    n=0
    for f in $files; do grep -qx "$f" "$root/families" && n=$((n + 1)); done
    echo $n
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

floor_run() {
    t0=$(now)
    mkdir -p "$folder"
    for f in $files; do ln -s "$fonts/$f.ttf" "$folder/"; done
    fc-cache "$folder"
    fc-list : family >"$root/listed"
    t1=$(now)
    [ "$(ours_listed)" -eq 12 ] || { echo "floor: the fonts are not listed" >&2; exit 1; }
    t1b=$(now)
    for f in $files; do rm "$folder/$f.ttf"; done
    fc-cache "$folder"
    fc-list : family >"$root/listed"
    t2=$(now)
    [ "$(ours_listed)" -eq 0 ] || { echo "floor: the fonts are still listed" >&2; exit 1; }
    echo "$(( (t1 - t0) / 1000 )) $(( (t2 - t1b) / 1000 ))" |
        awk '{ printf "%.3f %.3f\n", $1 / 1000, $2 / 1000 }' >>"$root/floor"
}

# A fresh program for every run, as a user clicks in a program just started; the program's runs
# and the floor's alternate, so that both see the same load of the machine.
folder=$XDG_DATA_HOME/fonts/$identifier
: >"$root/program"
: >"$root/floor"
i=0
while [ $i -lt "$runs" ]; do
    "$build/bench/activation_bench" "$bundle" 1 >>"$root/program" 2>"$root/program.log" ||
        { cat "$root/program.log" >&2; exit 1; }
    floor_run
    i=$((i + 1))
done

status=0
for column in 1 2; do
    name=$([ $column -eq 1 ] && echo activation || echo deactivation)
    program=$(cut -d' ' -f$column "$root/program" | median)
    floor=$(cut -d' ' -f$column "$root/floor" | median)
    ratio=$(awk -v p="$program" -v f="$floor" 'BEGIN { printf "%.2f", p / f }')
    verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.2) ? "within" : "OVER" }')
    [ "$verdict" = within ] || status=1
    printf '%-13s program %8.1f ms   floor %8.1f ms   ratio %s (%s the 1.2 budget; medians of %s runs)\n' \
        "$name" "$program" "$floor" "$ratio" "$verdict" "$runs"
done
exit $status
