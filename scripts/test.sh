#!/usr/bin/env bash
# Installs what is needed, builds, starts a private MariaDB server and runs
# every test (on SQLite and on MariaDB) under the offscreen Qt platform; then
# the tests of what a window manager decides, under Xvfb with openbox, metacity,
# xfwm4, icewm and kwin_x11 (scripts/x11-tests.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"

# The libFuzzer targets, built with clang, its sanitizers and coverage, so that
# a target that no longer compiles fails here; then each reads its corpus once
# under ASan and UBSan (no fuzzing: long runs are done apart). Without
# optimisation, which halves the compile time. The program is built there too:
# the fuzzers already compile every floor below the app floor, so jread adds
# only that floor and its main, and code of the program that clang refuses
# fails here and not first on a machine that builds with clang. The tests and
# the tools (juva-dbtool, the benchmarks) are left to the build above.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DJUVA_FUZZ=ON -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE=-O0
cmake --build build-fuzz --parallel "$(nproc)" --target fuzzers jread
for fuzzer in build-fuzz/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] && [ -f "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
    "$fuzzer" -runs=0 "tests/fuzz/corpus/${name#fuzz_}"
done

export JUVA_MARIADB_DIR=${JUVA_MARIADB_DIR:-$(mktemp -d /tmp/juva-mariadb.XXXXXX)}
export JUVA_MARIADB_PORT=${JUVA_MARIADB_PORT:-33306}
bash scripts/mariadb-service.sh start
trap 'bash scripts/mariadb-service.sh stop' EXIT

export QT_QPA_PLATFORM=offscreen
export JUVA_TEST_MARIADB_HOST=127.0.0.1:$JUVA_MARIADB_PORT
export JUVA_TEST_MARIADB_USER=JUVAI
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600 -LE x11
bash scripts/x11-tests.sh build
