#!/bin/sh
# Installs one font file for the current user: copies it into the user's font
# folder and refreshes fontconfig's cache there, so that applications started
# afterwards list it.
#   sesame.sh FONTFILE
# Exit status:
#   0   installed, and fontconfig's cache refreshed;
#   10  installed, but fontconfig's cache could not be refreshed (why is on
#       standard error): applications may list the font only after a restart;
#   other  not installed (why is on standard error); nothing half-copied is left.
set -u

me=sesame.sh
tmp=

fail() {
    printf '%s: %s\n' "$me" "$1" >&2
    exit "${2:-1}"
}

# Called by the EXIT trap.
# shellcheck disable=SC2317
cleanup() {
    if [ -n "$tmp" ]; then
        rm -f -- "$tmp"
    fi
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

[ "$#" -eq 1 ] || fail "usage: $me FONTFILE (exactly one font file)" 2
font=$1
[ -n "$font" ] || fail "no font file given" 2

# A name that starts with "-" must not pass for an option of the tools below.
case $font in
    -*) font=./$font ;;
esac

[ -e "$font" ] || fail "no such file: $1"
[ -f "$font" ] || fail "not a regular file: $1"
[ -r "$font" ] || fail "cannot read: $1"
# Without fontconfig's tools nothing can tell a font file from another file.
command -v fc-query >/dev/null 2>&1 ||
    fail "fc-query, which tells whether a file is a font, was not found (is fontconfig installed, and on the PATH?)"
families=$(fc-query --format '%{family}\n' -- "$font" 2>/dev/null) || families=
[ -n "$families" ] || fail "not a font file: $1"

# XDG: an unset, empty or relative XDG_DATA_HOME means $HOME/.local/share, and
# only an absolute HOME names a home folder (the program follows the same rule).
data=${XDG_DATA_HOME:-}
case $data in
    /*) ;;
    *)
        case ${HOME:-} in
            /*) data=$HOME/.local/share ;;
            *) fail "neither XDG_DATA_HOME nor HOME is an absolute path" ;;
        esac
        ;;
esac
dir=$data/fonts
name=${font##*/}

mkdir -p -- "$dir" 2>/dev/null || fail "cannot create the font folder: $dir"
[ -w "$dir" ] || fail "cannot write into the font folder: $dir"
[ ! -d "$dir/$name" ] || fail "a folder is in the way: $dir/$name"
# Someone else's font of that name stays: only the same font is installed again.
if [ -e "$dir/$name" ] || [ -L "$dir/$name" ]; then
    cmp -s -- "$font" "$dir/$name" ||
        fail "another font file named $name is already in $dir; it was left as it is"
fi

# Copy under a temporary name in the same folder, then rename: the font appears
# whole or not at all.
tmp=$(mktemp -- "$dir/.sesame.XXXXXX" 2>/dev/null) || {
    tmp=
    fail "cannot write into the font folder: $dir"
}
cp -- "$font" "$tmp" 2>/dev/null || fail "cannot copy $1 into $dir"
chmod 644 -- "$tmp" 2>/dev/null || fail "cannot set the permissions of the copy in $dir"
mv -f -- "$tmp" "$dir/$name" 2>/dev/null || fail "cannot install $name into $dir"
tmp=

# The font is in place from here on: a cache that cannot be refreshed, or whose
# refresh is interrupted, is told apart from a font that was not installed.
trap 'fail "installed $name into $dir, but refreshing fontconfig'"'"'s cache there was interrupted" 10' HUP INT TERM
if ! command -v fc-cache >/dev/null 2>&1; then
    fail "installed $name into $dir, but fc-cache was not found to refresh fontconfig's cache there" 10
fi
why=$(fc-cache -- "$dir" 2>&1 >/dev/null) ||
    fail "installed $name into $dir, but fontconfig's cache there could not be refreshed${why:+: $why}" 10

printf '%s: installed %s into %s\n' "$me" "$name" "$dir"
exit 0
