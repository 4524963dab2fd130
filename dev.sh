#!/usr/bin/env bash
# Sets up, builds, runs and tests Kestrova on Debian or Ubuntu.
#   ./dev.sh run    build and start the editor
#   ./dev.sh test   build with warnings as errors and run the tests, fuzz the
#                   readers of outside data, then test again under
#                   AddressSanitizer and UndefinedBehaviorSanitizer and soak
#                   the window with random input for two minutes
#   ./dev.sh bench  build in release mode and run the benchmarks
#   ./dev.sh soak SEED [ACTIONS]
#                   replay the random-input soak of the window with that seed
#                   (1000 actions by default) under the sanitizers
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ clang libclang-rt-dev cmake make pkg-config qt6-base-dev libgl-dev libxcb1-dev fonts-dejavu-core
          googletest libgtest-dev libbenchmark-dev libtifiles-dev xvfb xauth xdotool
          gcc-m68k-linux-gnu binutils-m68k-linux-gnu tiled imagemagick
          desktop-file-utils appstream shared-mime-info dpkg-dev librsvg2-bin help2man lintian
          zlib1g-dev libjpeg-dev netpbm python3-pil dbus at-spi2-core python3-pyatspi
          qt6-l10n-tools qt6-tools-dev qt6-translations-l10n)
JOBS=$(nproc 2>/dev/null || echo 2)

ensure_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  # clang's fuzzer runtime goes by its version's name where the plain one is missing.
  local available=()
  for p in "${missing[@]}"; do
    if [ "$p" = libclang-rt-dev ] && ! apt-cache show "$p" >/dev/null 2>&1; then
      p="libclang-rt-$(apt-cache depends clang 2>/dev/null | grep -o 'clang-[0-9]*' | head -n 1 |
        cut -d- -f2)-dev"
    fi
    available+=("$p")
  done
  echo "Installing missing packages: ${available[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${available[@]}"
}

build() {  # build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# The sanitizers' options for the tests: leaks are looked for too; what Qt,
# fontconfig and glib keep for the life of the process is listed in
# tests/lsan.supp.
sanitizer_env() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
}

run_tests() {  # run_tests DIR: ctest under a private X server
  # A test that skips itself (no X server, no way to drop privileges) tests
  # nothing: here everything it needs is installed, so a skip is a failure.
  local log status=0
  log=$(mktemp)
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    ctest --test-dir "$1" --output-on-failure -j "$JOBS" --timeout 300 | tee "$log" || status=$?
  if [ "$status" -eq 0 ] && grep -q '\*\*\*Skipped' "$log"; then
    echo "These tests skipped themselves:" >&2
    grep '\*\*\*Skipped' "$log" >&2
    status=1
  fi
  rm -f "$log"
  return "$status"
}

fuzz() {  # fuzz TARGET SEEDS [libFuzzer options...]: a bounded run of a fuzz target
  # The fuzzer adds what it finds to its corpus folder: it gets a copy of the
  # seeds in tests/fuzz/SEEDS, so that those in the repository stay as they are.
  local target=$1 corpus status=0
  corpus=$(mktemp -d)
  cp "tests/fuzz/$2"/* "$corpus"/
  shift 2
  build/fuzz/tests/fuzz/"$target" "$@" -artifact_prefix=build/fuzz/ "$corpus" || status=$?
  rm -rf "$corpus"
  return "$status"
}

# Runs one benchmark program. It fails when the program fails, and when any
# of its benchmarks stopped with an error (SkipWithError): that leaves the
# program's exit status at 0, but shows in its JSON results.
run_benchmark() {  # run_benchmark PROGRAM
  local results errors status=0
  results=$(mktemp)
  "$1" --benchmark_out="$results" --benchmark_out_format=json || status=$?
  errors=$(awk -F'"' '/"name": /{name=$4} /"error_message": /{print "  " name ": " $4}' "$results")
  rm -f "$results"
  if [ -n "$errors" ]; then
    echo "$1: these benchmarks stopped with an error:" >&2
    echo "$errors" >&2
    [ "$status" -ne 0 ] || status=1
  fi
  return "$status"
}

case "${1:-}" in
  run)
    ensure_packages
    build build/run -DKESTROVA_BUILD_TESTS=OFF
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "Kestrova is built (build/run/app/kestrova) but no display is available to show it:" >&2
      echo "start it from a desktop session, or under a virtual one with: xvfb-run ./dev.sh run" >&2
      exit 1
    fi
    exec build/run/app/kestrova
    ;;
  test)
    ensure_packages
    echo "== Build with warnings as errors, and test"
    build build/test -DKESTROVA_WERROR=ON
    run_tests build/test
    echo "== Fuzz the tile file reader"
    CXX=clang++ cmake -S . -B build/fuzz -DKESTROVA_BUILD_TESTS=OFF -DKESTROVA_BUILD_FUZZ=ON \
      >/dev/null
    cmake --build build/fuzz -j "$JOBS" --target fuzz_tile_file fuzz_variable_file \
      fuzz_picture_import fuzz_recovery_file fuzz_clipboard_paste
    # 15 seconds, inputs up to 1024 tiles (10 + 64 * 1024 bytes). No input may
    # take more memory than the largest tile set needs (4 MiB of tiles): one
    # allocation over 64 MiB, or 512 MiB in all, is a fault.
    fuzz fuzz_tile_file corpus -max_len=65546 -max_total_time=15 \
      -malloc_limit_mb=64 -rss_limit_mb=512
    echo "== Fuzz the calculator file reader"
    # 15 seconds, inputs up to the largest variable file (65571 bytes) and
    # some padding.
    fuzz fuzz_variable_file corpus_variable -max_len=65600 -max_total_time=15 \
      -malloc_limit_mb=64 -rss_limit_mb=512
    echo "== Fuzz the picture import"
    # 15 seconds. A picture of the largest size takes seconds to decode on a
    # busy machine, hence the long timeout; libpng's own complaints about
    # damaged pictures are silenced (-close_fd_mask=2), crashes still show.
    fuzz fuzz_picture_import corpus_picture -max_len=16384 -max_total_time=15 -timeout=30 \
      -rss_limit_mb=2048 -malloc_limit_mb=512 -close_fd_mask=2
    echo "== Fuzz the recovery copy reader"
    # 10 seconds, inputs up to 8 KiB (about 125 tiles).
    fuzz fuzz_recovery_file corpus_recovery -max_len=8192 -max_total_time=10 \
      -malloc_limit_mb=64 -rss_limit_mb=512
    echo "== Fuzz the clipboard paste"
    # 20 seconds: the tile block and the pictures of other programs, through
    # the code Paste uses; limits as for the picture import.
    fuzz fuzz_clipboard_paste corpus_clipboard -max_len=16384 -max_total_time=20 -timeout=30 \
      -rss_limit_mb=2048 -malloc_limit_mb=512 -close_fd_mask=2
    echo "== Build with AddressSanitizer and UndefinedBehaviorSanitizer, and test"
    build build/asan -DKESTROVA_WERROR=ON -DKESTROVA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    (sanitizer_env && run_tests build/asan)
    echo "== Random-input soak of the window under the sanitizers"
    # About two minutes of fresh seeds, up to 3000 actions each; a failure
    # prints its seed and actions (./dev.sh soak SEED ACTIONS replays it).
    (
      sanitizer_env
      export QT_QPA_PLATFORM=offscreen
      end=$((SECONDS + 120))
      while [ $SECONDS -lt $end ]; do
        build/asan/tests/soak/soak --actions 3000 --seconds $((end - SECONDS))
      done
    )
    ;;
  soak)
    [ $# -ge 2 ] || { sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
    ensure_packages
    cmake -S . -B build/asan -DKESTROVA_WERROR=ON -DKESTROVA_SANITIZE=ON \
      -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build build/asan -j "$JOBS" --target soak
    sanitizer_env
    QT_QPA_PLATFORM=offscreen exec build/asan/tests/soak/soak --seed "$2" --actions "${3:-1000}"
    ;;
  bench)
    ensure_packages
    build build/bench -DCMAKE_BUILD_TYPE=Release -DKESTROVA_BUILD_TESTS=OFF -DKESTROVA_BUILD_BENCH=ON
    # The start-up benchmark needs an X server; the others run offscreen. The
    # list benchmark runs again with a screen reader's bridge on: on the X
    # server, in a D-Bus session of its own whose accessibility bus is started
    # first. Every program runs; the command fails when any of them failed.
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c "$(declare -f run_benchmark)"'
      status=0
      for b in build/bench/bench/bench_*; do
        if [ -f "$b" ] && [ -x "$b" ]; then run_benchmark "$b" || status=1; fi
      done
      echo "== The tile list with a screen reader listening"
      dbus-run-session -- bash -c "$(declare -f run_benchmark)
        dbus-send --session --print-reply --dest=org.a11y.Bus \
          /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null &&
        QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 run_benchmark build/bench/bench/bench_list_view" ||
        status=1
      exit "$status"'
    ;;
  *)
    sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
