#!/usr/bin/env bash
# Starts or stops a private MariaDB server on loopback, with its own data
# folder and port, and the login the program uses (user JUVAI, its password
# from JUVA_DB_PASSWORD or the built-in default).
#   scripts/mariadb-service.sh start|stop
set -euo pipefail

DATADIR=${JUVA_MARIADB_DIR:-/tmp/juva-mariadb}
PORT=${JUVA_MARIADB_PORT:-33306}
SOCKET=$DATADIR/mysqld.sock
PIDFILE=$DATADIR/mysqld.pid
PASSWORD=${JUVA_DB_PASSWORD:-QWM1058}

client() { mariadb --no-defaults --socket="$SOCKET" -uroot "$@"; }

case "${1:-}" in
start)
  if [ -S "$SOCKET" ] && client -e 'SELECT 1' >/dev/null 2>&1; then
    echo "MariaDB already running on port $PORT"; exit 0
  fi
  mkdir -p "$DATADIR"
  if [ ! -d "$DATADIR/mysql" ]; then
    mariadb-install-db --no-defaults --datadir="$DATADIR" --user="$(id -un)" \
      --auth-root-authentication-method=socket >"$DATADIR/install.log" 2>&1
  fi
  mariadbd --no-defaults --datadir="$DATADIR" --port="$PORT" --bind-address=127.0.0.1 \
    --socket="$SOCKET" --pid-file="$PIDFILE" --user="$(id -un)" \
    --lower-case-table-names=1 --max-allowed-packet=64M --innodb-flush-log-at-trx-commit=2 \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --skip-log-bin --max-connections=500 --log-error="$DATADIR/error.log" &
  for _ in $(seq 1 60); do
    client -e 'SELECT 1' >/dev/null 2>&1 && break
    sleep 0.5
  done
  client -e 'SELECT 1' >/dev/null || { echo "MariaDB did not start; see $DATADIR/error.log" >&2; exit 1; }
  client <<SQL
CREATE USER IF NOT EXISTS 'JUVAI'@'127.0.0.1' IDENTIFIED BY '$PASSWORD';
CREATE USER IF NOT EXISTS 'JUVAI'@'localhost' IDENTIFIED BY '$PASSWORD';
GRANT ALL PRIVILEGES ON *.* TO 'JUVAI'@'127.0.0.1';
GRANT ALL PRIVILEGES ON *.* TO 'JUVAI'@'localhost';
FLUSH PRIVILEGES;
SQL
  echo "MariaDB running on 127.0.0.1:$PORT"
  ;;
stop)
  if [ -f "$PIDFILE" ]; then
    kill "$(cat "$PIDFILE")" 2>/dev/null || true
    for _ in $(seq 1 60); do [ -f "$PIDFILE" ] || break; sleep 0.5; done
  fi
  ;;
*)
  echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
