# Installs the Debian packages the project needs that are missing. Sourced by scripts/run and
# scripts/test.
liramond_packages=(
  qt6-base-dev libfontconfig-dev fontconfig fonts-dejavu-core
  cmake ninja-build g++ pkg-config
  xvfb xauth imagemagick desktop-file-utils appstream
)

install_missing_packages() {
  local missing=()
  for package in "${liramond_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds everything, or only the targets named (with what they need). Our own
# builds treat warnings as errors.
build_liramond() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIRAMOND_WERROR=ON
  if [ $# -gt 0 ]; then
    cmake --build build --target "$@"
  else
    cmake --build build
  fi
}
