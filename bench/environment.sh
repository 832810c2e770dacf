# Sourced by the bench scripts: a throw-away HOME with its own XDG folders and a fontconfig
# configuration whose caches are written there, not into the system's. Sets $root; removes it
# on exit.
root=$(mktemp -d "${TMPDIR:-/tmp}/liramond-bench-XXXXXX")
trap 'rm -rf -- "$root"' EXIT
export HOME=$root/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$root/runtime
mkdir -p "$XDG_DATA_HOME/fonts" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME/fontconfig" "$XDG_RUNTIME_DIR"
chmod 700 "$HOME" "$XDG_RUNTIME_DIR"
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
