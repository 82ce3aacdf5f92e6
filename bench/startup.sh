#!/usr/bin/env bash
# Measures what starting rotate_demo costs against two C programs that write
# the same bytes, side by side in one run, and prints one table with the
# ratios: bench/baseline.c, a plain dynamically linked C program (the peer),
# and bench/limit.c, a static one that makes one write(2) and nothing else of
# its own (the floor: the least that a program on the C library does). All
# of them are stripped, copied alike into one folder and run in one fixed
# environment, since the C library's start-up reads the environment and a
# file's pages in the page cache depend on how it was written.
#
#   bench/startup.sh              builds the release preset and measures its
#                                 program installed stripped, as the release
#                                 archives hold it
#   bench/startup.sh PROGRAM...   measures these builds instead, each against
#                                 the same two (to compare link options)
#
# Exits non-zero only when something could not be built or measured; the
# figures themselves are for reading, never a pass or a fail.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work="$root/build/bench"
wall_rounds=31 # short hyperfine rounds, all programs in each, to pair the timings
wall_blocks=6  # each round takes the programs in turn this many times
wall_runs=10   # runs of a program in a block: 60 a round
rss_runs=9
# Every measured run: no variable but PATH, whoever runs the script.
fixed_env=(env -i PATH=/usr/bin:/bin)

die() {
    echo "startup.sh: $*" >&2
    exit 2
}

# Every missing tool at once, with one line that installs them all.
missing=() packages=()
need() { # command, Debian package
    if ! command -v "$1" >/dev/null; then
        missing+=("$1")
        packages+=("$2")
    fi
}
need gcc gcc
need strip binutils
need cmake cmake
need valgrind valgrind
need strace strace
need hyperfine hyperfine
need /usr/bin/time time
if ((${#missing[@]} > 0)); then
    die "${missing[*]} not found: install them (Debian, as root: apt-get install ${packages[*]}, or bash .ci/install bench)"
fi

mkdir -p "$work"

gcc -O2 -o "$work/baseline" "$root/bench/baseline.c" || die "could not build the baseline"
gcc -O2 -static -o "$work/limit" "$root/bench/limit.c" ||
    die "could not build bench/limit.c with gcc -O2 -static, which needs a static C library (Debian: libc6-dev)"

if (($# == 0)); then
    # Configure only once, so a reconfigure never changes what is measured.
    cache="$root/build/release/CMakeCache.txt"
    if [[ ! -f $cache ]]; then
        (cd "$root" && cmake --preset release) >"$work/build.log" 2>&1 ||
            die "could not configure the release build; see $work/build.log"
    fi
    # A folder configured before the release preset built what the archives
    # build would measure another program.
    grep -qE '^CMAKE_BUILD_TYPE:[A-Z]+=RelWithDebInfo$' "$cache" ||
        die "build/release is not configured as the release preset now configures it; run: cmake --preset release --fresh"
    (cd "$root" && cmake --build --preset release) >>"$work/build.log" 2>&1 ||
        die "could not build the release program; see $work/build.log"
    rm -rf "$work/shipped"
    cmake --install "$root/build/release" --config RelWithDebInfo --prefix "$work/shipped" --strip >>"$work/build.log" 2>&1 ||
        die "could not install the release program; see $work/build.log"
    set -- "$work/shipped/bin/rotate_demo"
fi

# What is measured: every program stripped (the two C programs here; the
# shipped one is installed stripped), copied by cp into one folder and
# flushed to disk, so that each is a clean file in the page cache, whichever
# tool wrote it first; then each is read once. The name of each is kept.
rm -rf "$work/run"
mkdir -p "$work/run/baseline" "$work/run/limit"
strip -o "$work/run/baseline/baseline" "$work/baseline"
strip -o "$work/run/limit/limit" "$work/limit"
baseline="$work/run/baseline/baseline"
limit="$work/run/limit/limit"
names=(baseline limit)
programs=("$baseline" "$limit")
for program in "$@"; do
    [[ -f "$program" && -x "$program" ]] || die "$program is not an executable file"
    copy="$work/run/${#programs[@]}/$(basename "$program")"
    mkdir -p "$(dirname "$copy")"
    cp "$program" "$copy"
    names+=("$(basename "$program")")
    programs+=("$copy")
done
sync

# A program that writes anything else is not doing the same work.
"${fixed_env[@]}" "$baseline" >"$work/expected.txt"
for program in "${programs[@]:1}"; do
    "${fixed_env[@]}" "$program" >"$work/actual.txt" 2>/dev/null ||
        die "$program failed when run"
    cmp -s "$work/expected.txt" "$work/actual.txt" ||
        die "$program does not write what the baseline writes"
done

instructions() { # Valgrind counts guest instructions: the same on every run of one
    # binary on one machine in one environment, which the C library's start-up
    # reads. Another CPU or C library counts differently, so only the ratios
    # carry over from one machine to another.
    "${fixed_env[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
        awk '/Collected :/ { print $NF; found = 1 } END { exit !found }' ||
        die "callgrind gave no count for $1"
}

median() { # of the numbers on standard input
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

trace_syscalls() { # program, then file or pipe: where its standard output goes
    if [[ $2 == pipe ]]; then
        "${fixed_env[@]}" strace -f -c -o "$work/strace.txt" "$1" | cat >/dev/null
    else
        "${fixed_env[@]}" strace -f -c -o "$work/strace.txt" "$1" >"$work/out.txt"
    fi || die "strace could not run $1"
}

count_syscalls() { # "total" or calls' names, from strace -c's table (calls: 4th column), summed
    awk -v names=" $* " 'index(names, " " $NF " ") { sum += $4 } END { print sum + 0 }' \
        "$work/strace.txt"
}

peak_rss_kib() { # the median of several runs
    local i
    for ((i = 0; i < rss_runs; i++)); do
        "${fixed_env[@]}" /usr/bin/time -f %M -o "$work/time.txt" "$1" >/dev/null || die "could not time $1"
        cat "$work/time.txt"
    done | median
}

# Wall time: each round takes every program in turn, a block of runs each,
# and then again, so that the programs alternate within the round and a load
# which comes and goes on the machine touches all of them alike; every other
# round takes them in reverse order, so that none always goes first. A
# program's figure in a round is the median of its blocks' medians; its
# figure is the median over rounds, and its ratio the median of the rounds'
# ratios.
order=()
for ((block = 0; block < wall_blocks; block++)); do order+=("${!programs[@]}"); done
: >"$work/wall.txt"
for ((round = 0; round < wall_rounds; round++)); do
    commands=()
    for ((i = 0; i < ${#order[@]}; i++)); do
        index=${order[i]}
        ((round % 2)) && index=${order[${#order[@]} - 1 - i]}
        commands+=("${programs[index]}")
    done
    "${fixed_env[@]}" hyperfine --shell=none --warmup 20 --runs "$wall_runs" --style none \
        --export-csv "$work/wall.csv" "${commands[@]}" >/dev/null 2>"$work/hyperfine.log" ||
        die "hyperfine could not time the programs; see $work/hyperfine.log"
    # One line a round, in the order of $programs: each program's median block.
    for program in "${programs[@]}"; do
        awk -F, -v command="$program" 'NR > 1 && $1 == command { print $4 }' "$work/wall.csv" | median
    done | paste -sd ' ' >>"$work/wall.txt"
done

declare -a insns calls writes pipe_writes rss size wall wall_ratio wall_limit_ratio
for i in "${!programs[@]}"; do
    program=${programs[i]}
    insns[i]=$(instructions "$program")
    trace_syscalls "$program" file
    calls[i]=$(count_syscalls total)
    writes[i]=$(count_syscalls write writev)
    trace_syscalls "$program" pipe
    pipe_writes[i]=$(count_syscalls write writev)
    rss[i]=$(peak_rss_kib "$program")
    size[i]=$(stat -c %s "$program")
    column=$((i + 1))
    wall[i]=$(awk -v c="$column" '{ print $c * 1000 }' "$work/wall.txt" | median)
    wall_ratio[i]=$(awk -v c="$column" '{ print $c / $1 }' "$work/wall.txt" | median)
    wall_limit_ratio[i]=$(awk -v c="$column" '{ print $c / $2 }' "$work/wall.txt" | median)
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }

row() { # figure, target, then one cell for the baseline, one for the limit and one per program
    printf '%-28s %-9s' "$1" "$2"
    shift 2
    printf ' %10s %10s' "$1" "$2"
    shift 2
    printf ' %26s' "$@"
    printf '\n'
}

cells() { # the baseline's figure, the limit's, then each program's with its two ratios
    local baseline_value=$1 limit_value=$2 value
    printf '%s\n%s\n' "$baseline_value" "$limit_value"
    for value in "${@:3}"; do
        printf '%s (%s, %s)\n' "$value" "$(ratio "$value" "$baseline_value")" "$(ratio "$value" "$limit_value")"
    done
}

printf 'rotate_demo start-up against bench/baseline.c (gcc -O2, dynamic) and\n'
printf 'bench/limit.c (gcc -O2 -static, one write(2)), all stripped, under env -i, %s\n\n' "$(date -u +%Y-%m-%d)"
row figure target "${names[@]}"
mapfile -t c <<<"$(cells "${insns[@]}")"
row "instructions per run" "<= 1.0x" "${c[@]}"
wall_cells=("$(printf '%.3f' "${wall[0]}")" "$(printf '%.3f' "${wall[1]}")")
for ((i = 2; i < ${#programs[@]}; i++)); do
    wall_cells+=("$(printf '%.3f (%.2fx, %.2fx)' "${wall[i]}" "${wall_ratio[i]}" "${wall_limit_ratio[i]}")")
done
row "wall time, median (ms)" "<= 1.0x" "${wall_cells[@]}"
mapfile -t c <<<"$(cells "${calls[@]}")"
row "system calls per run" "<= 20" "${c[@]}"
write_cells=()
for i in "${!programs[@]}"; do write_cells+=("${writes[i]} / ${pipe_writes[i]}"); done
row "write(v) calls, file / pipe" "1 / 1" "${write_cells[@]}"
mapfile -t c <<<"$(cells "${rss[@]}")"
row "peak resident memory (KiB)" "<= 1.2x" "${c[@]}"
mapfile -t c <<<"$(cells "${size[@]}")"
row "binary size (bytes)" "-" "${c[@]}"
printf '\nIn brackets: the ratio against the baseline, then against the limit; the targets\n'
printf 'are against the baseline. A wall-time ratio is the median over %d rounds of\n' "$wall_rounds"
printf 'paired timings (%d blocks of %d runs each, alternating), so it need not equal\n' "$wall_blocks" "$wall_runs"
printf 'the quotient of the medians.\n'
