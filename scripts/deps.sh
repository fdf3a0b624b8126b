#!/usr/bin/env bash
# Installs the Debian 12 packages the calculator needs to build, run and test, when missing.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6test6 qt6-qpa-plugins qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev libsimdjson-dev
  fonts-dejavu-core fonts-noto-cjk poppler-utils
  xvfb xauth xdotool x11-utils imagemagick
  clang clang-format clang-tidy libclang-rt-14-dev dpkg-dev file
  desktop-file-utils appstream shared-mime-info bash-completion man-db
  emscripten esbuild zopfli chromium chromium-driver python3-selenium
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # An install cut short earlier leaves dpkg refusing every other one until it is finished.
  if [ -n "$(ls -A /var/lib/dpkg/updates 2>/dev/null)" ] || [ -n "$(dpkg --audit 2>/dev/null)" ]; then
    DEBIAN_FRONTEND=noninteractive $sudo dpkg --configure -a </dev/null
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
