#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need, if any is missing; with --bench,
# also what the benchmark compares against.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-webengine-dev qt6-httpserver-dev qt6-websockets-dev qt6-translations-l10n
  libqt6webenginecore6-bin
  libx11-dev libxcb1-dev libgl-dev libcups2-dev qt6-pdf-dev libqpdf-dev
  libgtest-dev libgmock-dev
  orca
  xvfb xauth openbox wmctrl xdotool x11-utils x11-apps procps
  fonts-noto-cjk fonts-wqy-zenhei imagemagick python3 poppler-utils dbus-daemon at-spi2-core python3-pyatspi python3-dbus
  desktop-file-utils appstream dpkg-dev
  cups printer-driver-cups-pdf zbar-tools util-linux node-qrcode-generator
)
# The benchmark's comparison: Chromium's own print-to-PDF and queue printing beside the program's.
[ "${1:-}" = "--bench" ] && packages+=(chromium)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
