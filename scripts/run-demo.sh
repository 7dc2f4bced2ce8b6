#!/usr/bin/env bash
# Installs what is needed, builds, creates the demo installation in demo/
# (a SQLite database and its JUVA.INI) and starts the program there.
# Demo users: ADMIN, JSMITH, MBROWN (password DEMO) and GUEST (visitor, no password).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"

if [ ! -f demo/JUVA.INI ] || [ "${JUVA_DEMO_RESET:-0}" = 1 ]; then
  ./build/scripts/dbtool/juva-dbtool demo demo
fi
cd demo
exec ../build/src/jread "$@"
