#!/usr/bin/env bash
# Builds everything with ThreadSanitizer in its own folder and runs every test.
# Not part of CI: a run takes several times the ordinary one.
#
# Debian's Qt 5 is not built with the sanitizer, and its mutexes, semaphores
# and posted-event queue wait on futexes the sanitizer does not see: every
# hand-off through a queued call or a blocking queued call (the functor built
# in one thread and run in the other, an object made in one and freed in the
# other) is then reported although Qt orders it. Such reports are not
# suppressed here, as a suppression matching them would hide every race. For
# a run that reports only real races, point LD_LIBRARY_PATH at a Qt 5.15
# configured with -sanitize thread.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-tsan}
JOBS=${JOBS:-4}
# Warnings stay warnings here: the sanitizer's instrumentation brings its own
# (-Wtsan), and this run looks for races, not for them; CI keeps the build
# free of warnings.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g1 -DKORVANE_TSAN=ON -DKORVANE_BUILD_BENCH=OFF \
  -DKORVANE_WERROR=OFF
cmake --build "$BUILD_DIR" -j "$JOBS"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
# A report fails its test (exit code 66); Qt's own races are suppressed.
export TSAN_OPTIONS="suppressions=$PWD/cmake/tsan.supp second_deadlock_stack=1 history_size=4 ${TSAN_OPTIONS:-}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" "$@"
