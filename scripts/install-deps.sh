#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git mold
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-mysql libqt6sql6-odbc
  libgl-dev libxcb1-dev
  libquazip1-qt6-dev zlib1g-dev libdxflib-dev libcurl4-openssl-dev
  unixodbc-dev tdsodbc
  mariadb-server mariadb-client
  sqlite3 libsqlite3-dev python3 python3-aiosmtpd openssl ca-certificates
  poppler-utils fonts-liberation fonts-urw-base35 breeze-icon-theme libqt6svg6 x11-utils xdg-utils file
  xvfb openbox metacity xfwm4 icewm kwin-x11 kwin-style-breeze dbus-daemon dbus-bin xdotool libxcb-xtest0-dev
  libhunspell-dev hunspell-en-us hunspell-en-gb
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
