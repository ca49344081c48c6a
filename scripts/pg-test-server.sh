#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests and benchmarks, in a folder of their own.
#   pg-test-server.sh start DIR [PORT]  makes DIR/data with initdb and starts the server, reachable
#                                       only through the socket folder DIR (no network); prints
#                                       "host=DIR port=PORT user=postgres"
#   pg-test-server.sh restart DIR PORT  starts the server made by start again after a stop
#   pg-test-server.sh stop DIR          stops it (the folder stays for its owner to remove)
# initdb and postgres refuse to run as root: as root they run as the system user ziduvo-test,
# made when missing. Debian's postgresql package (scripts/setup.sh) provides them.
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
  as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-k $dir -c listen_addresses= -p $port -c fsync=off -c synchronous_commit=off \
-c full_page_writes=off -c max_connections=300 -c unix_socket_permissions=0777" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  echo "host=$dir port=$port user=postgres"
}

case "$cmd" in
restart)
  port=${3:?port}
  launch
  ;;
start)
  port=${3:-5432}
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
