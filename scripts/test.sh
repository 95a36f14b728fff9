#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the release build: all test groups, the real-time check and the end-to-end scripts
#   2. the same tests built with AddressSanitizer + UndefinedBehaviorSanitizer (clang),
#      then each fuzz target for a bounded time
#   3. every test group that starts threads (engine, presets, view, editor) under
#      ThreadSanitizer: a race report fails its test
# Ends with one line "Tests: N passed, M failed" over all steps.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/setup-deps.sh || exit 1

fuzz_seconds=${ORBISK_FUZZ_SECONDS:-60}
jobs=$(nproc)
logs=$root/build-logs
mkdir -p "$logs"
passed=0
failed=0
status=0

# A private X server for everything that opens a window or an OpenGL context.
if [[ -z "${DISPLAY:-}" ]]; then
    display=99
    while [[ -e /tmp/.X${display}-lock ]]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1280x800x24 +extension GLX -nolisten tcp > "$logs/xvfb.log" 2>&1 &
    xvfb_pid=$!
    trap 'kill $xvfb_pid 2>/dev/null' EXIT
    export DISPLAY=":$display"
    for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
fi

# Runs ctest in a build folder, adds its counts to the totals.
run_ctest() {
    local dir=$1 name=$2
    shift 2
    echo "=== $name ==="
    ctest --test-dir "$dir" --output-on-failure "$@" 2>&1 | tee "$logs/$name.log"
    local rc=${PIPESTATUS[0]}
    local line
    line=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$logs/$name.log" | tail -n 1)
    if [[ -n "$line" ]]; then
        local total bad
        total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<< "$line")
        bad=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<< "$line")
        passed=$((passed + total - bad))
        failed=$((failed + bad))
    fi
    [[ $rc -eq 0 ]] || { status=1; [[ -n "$line" ]] || failed=$((failed + 1)); }
}

step_failed() {
    echo "FAILED: $1"
    failed=$((failed + 1))
    status=1
}

# 1. Release build
if bash scripts/build.sh build > "$logs/build.log" 2>&1; then
    run_ctest build release -j "$jobs"
else
    tail -n 50 "$logs/build.log"
    step_failed "release build"
fi

# 2. AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzz targets
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if CC=clang CXX=clang++ bash scripts/build.sh build-asan -DORBISK_SANITIZERS=address,undefined \
        -DORBISK_FUZZ=ON -DORBISK_BENCH=OFF > "$logs/build-asan.log" 2>&1; then
    run_ctest build-asan asan-ubsan -j "$jobs" -LE "e2e|realtime"

    for src in tests/fuzz/*.cpp; do
        [[ -e "$src" ]] || continue
        name=$(basename "$src" .cpp)
        work=$(mktemp -d)
        [[ -d tests/fuzz/corpus/$name ]] && cp -r "tests/fuzz/corpus/$name/." "$work/"
        echo "=== fuzz $name (${fuzz_seconds}s) ==="
        if HOME=$(mktemp -d) "build-asan/$name" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
                -timeout=10 -print_final_stats=1 "$work" > "$logs/fuzz-$name.log" 2>&1; then
            tail -n 3 "$logs/fuzz-$name.log"
            passed=$((passed + 1))
        else
            tail -n 60 "$logs/fuzz-$name.log"
            step_failed "fuzz $name"
        fi
        rm -rf "$work"
    done
else
    tail -n 50 "$logs/build-asan.log"
    step_failed "sanitizer build"
fi
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

# 3. ThreadSanitizer over the groups that start threads: the audio, analysis, render and
#    message threads meet in the engine, preset, view and editor tests. halt_on_error makes a
#    race report end its test with a failure. The suppressions name only Mesa's software GL
#    driver, which is not instrumented and reports races inside itself.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/sanitizers/tsan.supp"
export CCACHE_BASEDIR=$root
if CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBISK_SANITIZERS=thread \
        -DORBISK_BENCH=OFF > "$logs/build-tsan.log" 2>&1 \
        && cmake --build build-tsan --parallel "$jobs" \
            --target engine_tests presets_tests view_tests editor_tests >> "$logs/build-tsan.log" 2>&1; then
    run_ctest build-tsan tsan -j "$jobs" -L '^(engine|presets|view|editor)$'
else
    tail -n 50 "$logs/build-tsan.log"
    step_failed "thread sanitizer build"
fi
unset TSAN_OPTIONS

echo
echo "Tests: $passed passed, $failed failed"
exit $status
