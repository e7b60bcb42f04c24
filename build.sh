#!/usr/bin/env bash
# Numexa build driver.
#   ./build.sh run    install what is missing, build, start the program
#   ./build.sh test   install what is missing, build, run the whole test suite
#   ./build.sh bench  build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"
JOBS=$(nproc 2>/dev/null || echo 4)

PACKAGES=(cmake g++ make qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev
          clang libclang-rt-dev locales fonts-dejavu-core libeigen3-dev libboost-dev qt6-pdf-dev
          libxcb1-dev xvfb openbox)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
  fi
  # The number rules are tested under a locale with a decimal comma.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    if [ -f /etc/locale.gen ]; then
      $sudo sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
      grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
      $sudo locale-gen >/dev/null || true
    fi
  fi
}

configure_build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# ThreadSanitizer maps its shadow memory at fixed places, which the high
# mmap randomisation of newer kernels (vm.mmap_rnd_bits above 28) can take:
# "FATAL: ThreadSanitizer: unexpected memory mapping". Run without address
# randomisation where the kernel lets us.
without_address_randomisation() {
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    setarch "$(uname -m)" -R "$@"
  else
    "$@"
  fi
}

configure_tsan_core_tests() { # dir
  cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMEXA_TSAN=ON -DNUMEXA_BENCH=OFF >/dev/null
  cmake --build "$1" -j "$JOBS" --target numexa_core_tests
}

TSAN_FAILED=0
SUMMARY=()
run_tests() { # dir
  local dir=$1 log
  log=$(mktemp)
  ( cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" ) 2>&1 | tee "$log"
  SUMMARY+=("$(grep -E 'tests passed|tests failed' "$log" | tail -n 1)")
  rm -f "$log"
}

# Runs a GoogleTest binary with its output kept in a log: `show` prints what a
# reader needs of the log (a failure, a report) and the closing lines follow;
# one summary line joins SUMMARY. Returns the binary's status.
run_logged_gtest() { # label, show, command...
  local label=$1 show=$2 log status=0
  shift 2
  log=$(mktemp)
  "$@" >"$log" 2>&1 || status=$?
  "$show" "$log"
  tail -n 3 "$log"
  if [ "$status" -eq 0 ]; then
    SUMMARY+=("$label: $(grep -E '^\[  PASSED  \]' "$log" | tail -n 1)")
  else
    SUMMARY+=("$label FAILED (exit $status): $(grep -m1 -E '^SUMMARY: ThreadSanitizer|^\[  FAILED  \]|^on-desktop:' "$log")")
  fi
  rm -f "$log"
  return "$status"
}

show_test_failures() { # log: each failure whole
  grep -v -E '^This plugin does not support|^$' "$1" | grep -E -A12 'Failure|^\[  FAILED  \]' || true
}

show_tsan_reports() { # log: each report whole
  sed -n '/WARNING: ThreadSanitizer/,/^SUMMARY: ThreadSanitizer/p' "$1"
}

# The window tests on both tried screens once more on a real X desktop with a
# window manager (tools/on-desktop), where every window gets a frame and a
# title bar: once per screen size, each run making only the tests tried at
# its size. The deleted-shape test reads the grid's pixels off the screen,
# where on the low screen the list window lies over the grid: it runs
# offscreen only.
DESKTOP_TESTS='TwoScreens/*:Table/*:Windows/*-TwoScreens/DeletedSheetShapeTest.*'
DESKTOP_FAILED=0
run_desktop_tests() { # dir
  local dir=$1 size
  for size in 1920x1080 1366x768; do
    echo "Window tests on a ${size} desktop (Xvfb, openbox)"
    run_logged_gtest "Desktop window tests at ${size}" show_test_failures \
      tools/on-desktop "$size" "$dir/tests/numexa_ui_tests" --gtest_filter="$DESKTOP_TESTS" --gtest_brief=1 ||
      DESKTOP_FAILED=1
  done
}

cmd=${1:-run}
case "$cmd" in
  run)
    install_missing
    configure_build build
    exec ./build/numexa
    ;;
  test)
    install_missing
    configure_build build
    run_tests build
    run_desktop_tests build
    # The same suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
    configure_build build-asan -DNUMEXA_SANITIZE=ON -DNUMEXA_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 run_tests build-asan
    # The core tests once more under ThreadSanitizer: the row pool's threads
    # run there (column programs, statistics, sheet reading, number formats),
    # so a write they share fails the run. Only the core tests are built.
    configure_tsan_core_tests build-tsan
    run_logged_gtest "ThreadSanitizer core tests" show_tsan_reports without_address_randomisation \
      env TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 QT_QPA_PLATFORM=offscreen \
      ./build-tsan/tests/numexa_core_tests || TSAN_FAILED=1
    # Each fuzz target runs for a minute.
    if grep -q 'NUMEXA_FUZZ' CMakeLists.txt && [ -d fuzz ] && ls fuzz/*.cpp >/dev/null 2>&1; then
      CC=clang CXX=clang++ configure_build build-fuzz -DNUMEXA_FUZZ=ON -DNUMEXA_BENCH=OFF -DNUMEXA_TESTS=OFF
      for f in build-fuzz/fuzz_* build-fuzz/fuzz/fuzz_*; do
        [ -x "$f" ] || continue
        name=$(basename "$f")
        corpus="build-fuzz/corpus-$name"
        mkdir -p "$corpus"
        extra=()
        [ -f "fuzz/${name#fuzz_}.dict" ] && extra+=(-dict="fuzz/${name#fuzz_}.dict")
        # The month files on disk speak the same bytes as the month-file scan.
        [ "$name" = fuzz_month_store ] && extra+=(-dict=fuzz/sheets.dict)
        echo "Fuzzing $name for ${NUMEXA_FUZZ_SECONDS:-60} s"
        # Each target's seeds: kept in fuzz/seeds/<name>, or made at build
        # time into build-fuzz/seeds/<name> (the month files of every kind).
        seeds=()
        [ -d "fuzz/seeds/${name#fuzz_}" ] && seeds+=("fuzz/seeds/${name#fuzz_}")
        [ -d "build-fuzz/seeds/${name#fuzz_}" ] && seeds+=("build-fuzz/seeds/${name#fuzz_}")
        "$f" -max_total_time="${NUMEXA_FUZZ_SECONDS:-60}" -timeout=10 -print_final_stats=0 "${extra[@]}" \
             "$corpus" "${seeds[@]}" 2>&1 | tail -n 3
      done
    fi
    # The test runs' closing lines, last.
    for line in "${SUMMARY[@]}"; do echo "$line"; done
    [ "$TSAN_FAILED" -eq 0 ] || { echo "ThreadSanitizer run failed" >&2; exit 1; }
    [ "$DESKTOP_FAILED" -eq 0 ] || { echo "Window tests on the desktop failed" >&2; exit 1; }
    ;;
  bench)
    install_missing
    configure_build build -DNUMEXA_BENCH=ON
    for b in build/bench/bench_*; do [ -x "$b" ] && QT_QPA_PLATFORM=offscreen "$b"; done
    ;;
  *)
    echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac
