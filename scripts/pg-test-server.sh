#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests and benchmarks, in a folder of their own.
#   pg-test-server.sh start DIR [PORT [PID]]  makes DIR/data with initdb and starts the server,
#                                       reachable only through the socket folder DIR (no
#                                       network); prints "host=DIR port=PORT user=postgres".
#                                       With PID, the server is stopped once that process is
#                                       gone, also when it ended without stopping it (a crash).
#   pg-test-server.sh restart DIR PORT [PID]  starts the server made by start again after a stop
#   pg-test-server.sh stop DIR          stops it (the folder stays for its owner to remove)
# initdb and postgres refuse to run as root: as root they run as the system user ziduvo-test,
# made when missing. Debian's postgresql package (scripts/setup.sh) provides them.
# The server does not wait for the disk at commits (fast tests) unless PG_TEST_DURABLE=1, as
# for the benchmarks.
set -euo pipefail
bin=${PG_BIN:-/usr/lib/postgresql/15/bin}
cmd=${1:?start or stop}
dir=${2:?server folder}
dir=$(cd "$dir" && pwd)

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u ziduvo-test -- "$@"
  else
    "$@"
  fi
}

launch() {
  local speed="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  if [ "${PG_TEST_DURABLE:-0}" = 1 ]; then speed=""; fi
  as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-k $dir -c listen_addresses= -p $port $speed -c max_connections=300 \
-c unix_socket_permissions=0777" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  echo "host=$dir port=$port user=postgres"
  if [ -n "$owner" ]; then
    # Detached from the caller's output, so that waiting for this script ends with it.
    nohup setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 2; done; bash "$0" stop "$2"' \
      "$(readlink -f "$0")" "$owner" "$dir" </dev/null >/dev/null 2>&1 &
  fi
}

case "$cmd" in
restart)
  port=${3:?port}
  owner=${4:-}
  launch
  ;;
start)
  port=${3:-5432}
  owner=${4:-}
  if [ "$(id -u)" -eq 0 ]; then
    if ! getent passwd ziduvo-test >/dev/null; then
      useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
        ziduvo-test 2>/dev/null || getent passwd ziduvo-test >/dev/null
    fi
    chown ziduvo-test "$dir"
    chmod 0755 "$dir"
  fi
  as_server "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 \
    --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  launch
  ;;
stop)
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_server "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  fi
  ;;
*)
  echo "usage: $0 start|stop DIR [PORT]" >&2
  exit 2
  ;;
esac
