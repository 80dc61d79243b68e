#!/usr/bin/env bash
# What a cold build costs: configures, builds (and with --test runs the suite)
# in a temporary folder with ccache off, then prints the CPU seconds of every
# child process and the wall time, for the build and the suite apart, the
# build folder's size and the CPU per line of C/C++ source, so that a change
# to the build can be weighed.
#
#   scripts/build-cost.sh [options] [-- extra cmake arguments]
#     --source DIR      tree to build (default: this repository)
#     --build-type T    CMAKE_BUILD_TYPE (default: the one scripts/test.sh uses)
#     --unity ON|OFF    CMAKE_UNITY_BUILD (default: the project's choice)
#     --batch N         CMAKE_UNITY_BUILD_BATCH_SIZE
#     --linker L        bfd, gold or lld (-fuse-ld; default lld where installed)
#     --jobs N          parallel jobs (default: nproc)
#     --two-cores       pin everything to cores 0 and 1 (taskset), two jobs
#     --targets "A B"   build only these targets (a quick comparison)
#     --test            run the whole CTest suite after the build
#     --keep            keep the build folder and print where it is
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
src=$here
build_type=$(sed -n 's/.*CMAKE_BUILD_TYPE=\([A-Za-z]*\).*/\1/p' "$here/scripts/test.sh" | head -1)
build_type=${build_type:-RelWithDebInfo}
jobs=$(nproc)
pin=()
targets=()
run_tests=0
keep=0
cmake_args=()
while [[ $# -gt 0 ]]; do
    case $1 in
        --source) src=$(cd "$2" && pwd); shift 2 ;;
        --build-type) build_type=$2; shift 2 ;;
        --unity) cmake_args+=("-DCMAKE_UNITY_BUILD=$2"); shift 2 ;;
        --batch) cmake_args+=("-DCMAKE_UNITY_BUILD_BATCH_SIZE=$2"); shift 2 ;;
        --linker) cmake_args+=("-DKORVANE_LINKER=$2"); shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --two-cores) pin=(taskset -c 0,1); jobs=2; shift ;;
        --targets) read -r -a targets <<< "$2"; shift 2 ;;
        --test) run_tests=1; shift ;;
        --keep) keep=1; shift ;;
        --) shift; cmake_args+=("$@"); break ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done

bdir=$(mktemp -d "${TMPDIR:-/tmp}/korvane-cost.XXXXXX")
[[ $keep == 1 ]] || trap 'rm -rf "$bdir"' EXIT
log=$bdir.log
times_file=$bdir.times

target_args=()
for t in "${targets[@]}"; do target_args+=(--target "$t"); done

# The build (configure and compile) runs under one /usr/bin/time and the suite
# under another, so that the figures are those of all the compilers, linkers,
# moc and test processes of each phase together.
export CCACHE_DISABLE=1
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
build_steps="cmake -S '$src' -B '$bdir' -G Ninja -DCMAKE_BUILD_TYPE=$build_type ${cmake_args[*]@Q}"
build_steps+=" && cmake --build '$bdir' -j $jobs ${target_args[*]@Q}"
test_steps="ctest --test-dir '$bdir' -j $jobs --output-on-failure"
status=0
"${pin[@]}" /usr/bin/time -f '%U %S %e' -o "$times_file" bash -c "$build_steps" > "$log" 2>&1 || status=$?
read -r user sys wall < <(tail -1 "$times_file")
tuser=0 tsys=0 twall=0
if [[ $run_tests == 1 && $status == 0 ]]; then
    "${pin[@]}" /usr/bin/time -f '%U %S %e' -o "$times_file" bash -c "$test_steps" >> "$log" 2>&1 || status=$?
    read -r tuser tsys twall < <(tail -1 "$times_file")
fi

size=$(du -sb "$bdir" | cut -f1)
lines=$(find "$src" \( -name .git -o -path "$src/build*" \) -prune -o \
             -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
        xargs -0 cat | wc -l)
awk -v u="$user" -v s="$sys" -v w="$wall" -v tu="$tuser" -v ts="$tsys" -v tw="$twall" \
    -v b="$size" -v l="$lines" -v bt="$build_type" \
    -v a="${cmake_args[*]}" -v p="${pin[*]}" -v j="$jobs" -v t="${targets[*]}" -v x="$run_tests" 'BEGIN {
    printf "configuration: %s %s -j%d%s%s%s\n", bt, a, j, (p != "" ? " (" p ")" : ""),
           (t != "" ? " targets: " t : " all targets"), (x == 1 ? " + tests" : "")
    printf "build user CPU:    %.1f s\n", u
    printf "build system CPU:  %.1f s\n", s
    printf "build wall:        %.1f s\n", w
    if (x == 1) {
        printf "suite user CPU:    %.1f s\n", tu
        printf "suite system CPU:  %.1f s\n", ts
        printf "suite wall:        %.1f s\n", tw
        printf "total wall:        %.1f s\n", w + tw
    }
    printf "build folder:      %.0f MB\n", b / 1e6
    printf "source lines:      %d\n", l
    printf "build CPU per line: %.1f ms\n", (u + s) * 1000 / l
}'
if [[ $status != 0 ]]; then
    echo "the build or a test failed (exit $status); the last lines of $log:" >&2
    tail -30 "$log" >&2
    exit "$status"
fi
[[ $keep == 1 ]] && echo "build folder: $bdir (log $log)"
rm -f "$times_file"
[[ $keep == 1 ]] || rm -f "$log"
