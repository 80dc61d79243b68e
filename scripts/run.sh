#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it (under a virtual
# display when there is none).
# Its arguments go to the program (--app NAME, --broker HOST[:PORT], --hc25 HOST[:PORT]).
# A root that keeps its files in its working folder (rig, lighting) works in
# a folder of its own in the user data folder (--own-folder), so that every
# start finds the same files, wherever this script is started from.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR" -j "$(nproc)" --target QtKorvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # A virtual display has no graphics card: Qt Quick's software renderer
  # draws the first frame sooner than OpenGL emulated on the processor.
  export QT_QUICK_BACKEND=${QT_QUICK_BACKEND:-software}
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$BUILD_DIR/QtKorvane" --own-folder "$@"
fi
exec "$BUILD_DIR/QtKorvane" --own-folder "$@"
