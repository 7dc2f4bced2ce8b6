# Shared by bench/generate and bench/run: the build, the folder of the benchmark
# databases and the private MariaDB server that holds one of them.
#   JUVA_BUILD_DIR   build folder (default: build)
#   JUVA_BENCH_DIR   benchmark databases and server data (default: /tmp/juva-bench)
#   JUVA_BENCH_ENGINES  "sqlite mariadb" (default), or one of them
cd "$(dirname "${BASH_SOURCE[0]}")/.."
BUILD_DIR=${JUVA_BUILD_DIR:-build}
BENCH_DIR=${JUVA_BENCH_DIR:-/tmp/juva-bench}
ENGINES=${JUVA_BENCH_ENGINES:-sqlite mariadb}
export JUVA_MARIADB_DIR=${JUVA_MARIADB_DIR:-$BENCH_DIR/mariadb}
export JUVA_MARIADB_PORT=${JUVA_MARIADB_PORT:-33316}
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$BENCH_DIR/runtime}
mkdir -p "$BENCH_DIR" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target juva-bench-generate juva-bench >/dev/null

# The database options of the bench programs, one engine after the other.
DB_ARGS=()
for engine in $ENGINES; do
  case $engine in
  sqlite) DB_ARGS+=(--sqlite "$BENCH_DIR/bench.db") ;;
  mariadb)
    bash scripts/mariadb-service.sh start >/dev/null
    DB_ARGS+=(--mariadb "127.0.0.1:$JUVA_MARIADB_PORT" --database juvabench) ;;
  *) echo "unknown engine $engine" >&2; exit 2 ;;
  esac
done
