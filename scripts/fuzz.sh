#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/*.cpp) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for the given number of seconds (default 60):
#     scripts/fuzz.sh [seconds]
# Fails on the first crash, hang, memory blow-up or broken invariant; the input that
# caused it is kept in build-fuzz/fuzz-artifacts/. New corpus entries go to
# build-fuzz/fuzz-corpus/<target>/; the committed seeds in tests/fuzz/corpus/ are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:-60}
build=build-fuzz

export CCACHE_BASEDIR=$root
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DORBISK_FUZZ=ON -DORBISK_SANITIZERS=address,undefined -DORBISK_BENCH=OFF

targets=()
for src in tests/fuzz/*.cpp; do
    [[ -e "$src" ]] && targets+=("$(basename "$src" .cpp)")
done
[[ ${#targets[@]} -gt 0 ]] || { echo "no fuzz targets in tests/fuzz"; exit 1; }

cmake --build "$build" --target "${targets[@]}"

# The targets build a processor, which creates the presets folder and a session log
# under HOME: give them a home of their own.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

mkdir -p "$build/fuzz-artifacts"
for target in "${targets[@]}"; do
    corpus=$build/fuzz-corpus/$target
    mkdir -p "$corpus"

    args=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
          -artifact_prefix="$build/fuzz-artifacts/$target-")
    [[ -f tests/fuzz/$target.dict ]] && args+=(-dict="tests/fuzz/$target.dict")

    seeds=()
    [[ -d tests/fuzz/corpus/$target ]] && seeds=("tests/fuzz/corpus/$target")

    echo "=== $target: ${seconds}s ==="
    HOME=$home "$build/$target" "${args[@]}" "$corpus" "${seeds[@]}"
done

echo "All fuzz targets ran ${seconds}s without a failure."
