#!/usr/bin/env bash
# What single compile units and links cost, to weigh a change of flags before
# a whole cold build (which takes most of an hour on two cores): takes a sample
# of the compile units and of the links of a built folder, runs each again with
# ccache off, once as the build runs it and once with the variant, and prints
# the user and system CPU of both. The two runs of a command follow each
# other, so that a shared machine's load weighs on both alike. Outputs go to a
# temporary folder: the build folder is only read.
#
#   scripts/unit-cost.sh BUILD_DIR [options]
#     --units REGEX   objects to sample from (default: the tests' own units)
#     --links REGEX   executables to sample from (default: the tests)
#     --count N       units and links in the sample (default 20)
#     --seed S        which sample (default 1; the same seed, the same sample)
#     --runs N        runs of each command and variant (default 1)
#     --pin CPUS      run pinned to these cores (taskset -c), e.g. 6,7
#     --add FLAGS     flags appended to the variant's commands
#     --sed EXPR      sed edit of the variant's commands, e.g. to drop the
#                     tests' precompiled header:
#                     --sed 's# -Winvalid-pch -include [^ ]*cmake_pch.hxx##'
#     --no-units, --no-links   leave that half out
set -euo pipefail
[[ $# -ge 1 ]] || { sed -n '2,/^set -euo/p' "$0" | sed '$d'; exit 2; }
build=$(cd "$1" && pwd); shift
units_re='^tests/.*\.cpp\.o$'
links_re='^tests/.*/tst_[^/]*$'
count=20 seed=1 runs=1 add='' edit='' pin=() do_units=1 do_links=1
while [[ $# -gt 0 ]]; do
    case $1 in
        --units) units_re=$2; shift 2 ;;
        --links) links_re=$2; shift 2 ;;
        --count) count=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --pin) pin=(taskset -c "$2"); shift 2 ;;
        --add) add=$2; shift 2 ;;
        --sed) edit=$2; shift 2 ;;
        --no-units) do_units=0; shift ;;
        --no-links) do_links=0; shift ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-unit-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
export CCACHE_DISABLE=1
cd "$build"
ninja -t commands all > "$work/all"

# A command as ninja runs it, made to write into the temporary folder: the
# compiler launcher (ccache) and the dependency file left out.
strip_command() {
    local cmd=$1 out=$2
    cmd=${cmd#: && }
    cmd=${cmd% && :}
    [[ $cmd == *" ccache "* ]] && cmd=/${cmd#* ccache /}
    cmd=${cmd/ -o $out / -o $work\/out }
    sed -E 's# -MD -MT [^ ]+ -MF [^ ]+##' <<< "$cmd"
}

# sample <kind> <regex of the output>: one command per line in $work/<kind>.
sample() {
    local kind=$1 re=$2
    awk -v kind="$kind" -v re="$re" '{
        out = ""
        for (i = 1; i < NF; i++) if ($i == "-o") { out = $(i + 1); break }
        if (out == "" || out !~ re) next
        compile = index($0, " -c ") > 0
        if ((kind == "units" && compile) || (kind == "links" && !compile && index($0, "-fuse-ld") + index($0, " -Wl,") > 0))
            print out "\t" $0
    }' "$work/all" | shuf -n "$count" --random-source=<(yes "$seed") > "$work/$kind"
}

# cost <command>: "user system" of one run, or "fail" with its first error.
cost() {
    local status=0
    "${pin[@]}" /usr/bin/time -f '%U %S' -o "$work/time" bash -c "$1" > /dev/null 2> "$work/err" || status=$?
    if [[ $status != 0 ]]; then
        echo "failed: $(grep -m1 -iE 'error|undefined' "$work/err" || tail -1 "$work/err")" >&2
        echo fail
    else
        tail -1 "$work/time"
    fi
}

measure() {
    local kind=$1
    local bu=0 bs=0 vu=0 vs=0 n=0 failed=0
    while IFS=$'\t' read -r out line; do
        local base variant
        base=$(strip_command "$line" "$out")
        variant=$base
        [[ -n $edit ]] && variant=$(sed -E "$edit" <<< "$variant")
        [[ -n $add ]] && variant+=" $add"
        for ((r = 0; r < runs; r++)); do
            read -r u s <<< "$(cost "$base")"
            read -r vu1 vs1 <<< "$(cost "$variant")"
            if [[ $u == fail || $vu1 == fail ]]; then failed=$((failed + 1)); continue; fi
            bu=$(bc <<< "$bu + $u"); bs=$(bc <<< "$bs + $s")
            vu=$(bc <<< "$vu + $vu1"); vs=$(bc <<< "$vs + $vs1")
            n=$((n + 1))
        done
    done < "$work/$kind"
    awk -v k="$kind" -v n="$n" -v f="$failed" -v bu="$bu" -v bs="$bs" -v vu="$vu" -v vs="$vs" 'BEGIN {
        if (n == 0) { printf "%s: nothing measured (%d failed)\n", k, f; exit }
        printf "%s: %d runs%s\n", k, n, (f ? sprintf(", %d failed and left out", f) : "")
        printf "  as built: user %7.2f s  system %7.2f s  per run %.2f s\n", bu, bs, (bu + bs) / n
        printf "  variant:  user %7.2f s  system %7.2f s  per run %.2f s (%+.1f %%)\n",
               vu, vs, (vu + vs) / n, (bu + bs > 0 ? ((vu + vs) / (bu + bs) - 1) * 100 : 0)
    }'
}

echo "sample of $build, seed $seed${pin:+, pinned to ${pin[2]}}; variant:${add:+ add '$add'}${edit:+ sed '$edit'}"
if [[ $do_units == 1 ]]; then sample units "$units_re"; measure units; fi
if [[ $do_links == 1 ]]; then sample links "$links_re"; measure links; fi
