#!/usr/bin/env bash
# Installs what is needed, builds, starts a private MariaDB server and runs
# every test (on SQLite and on MariaDB) under the offscreen Qt platform.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"

export JUVA_MARIADB_DIR=${JUVA_MARIADB_DIR:-$(mktemp -d /tmp/juva-mariadb.XXXXXX)}
export JUVA_MARIADB_PORT=${JUVA_MARIADB_PORT:-33306}
bash scripts/mariadb-service.sh start
trap 'bash scripts/mariadb-service.sh stop' EXIT

export QT_QPA_PLATFORM=offscreen
export JUVA_TEST_MARIADB_HOST=127.0.0.1:$JUVA_MARIADB_PORT
export JUVA_TEST_MARIADB_USER=JUVAI
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600
