#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: packages already present are skipped; apt-get update runs only
# when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git lld
  qtbase5-dev qtbase5-private-dev qtdeclarative5-dev qtdeclarative5-private-dev
  qtquickcontrols2-5-dev qtquickcontrols2-5-private-dev
  qtmultimedia5-dev libqt5serialport5-dev libqt5svg5-dev libqt5sql5-sqlite
  qml-module-qtquick2 qml-module-qtquick-controls2 qml-module-qtquick-templates2
  qml-module-qtquick-layouts qml-module-qtquick-window2 qml-module-qtqml-models2
  qml-module-qtmultimedia qml-module-qzxing
  libqcustomplot-dev libqrcodegencpp-dev libqzxing-dev libcjson-dev
  libmosquitto-dev mosquitto libxlsxwriter-dev libmodbus-dev libsqlite3-dev zlib1g-dev
  qttools5-dev-tools qttranslations5-l10n fonts-noto-cjk xvfb xauth x11-utils socat
  libgl1-mesa-dri libglx-mesa0
  libbenchmark-dev openssl libxcb1-dev
  lua5.3 unicode-data
  fonts-liberation2
  python3
  python3-fusepy fuse3
  libqt5charts5-dev qml-module-qtcharts
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
