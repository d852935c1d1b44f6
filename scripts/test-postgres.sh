#!/usr/bin/env bash
# A throwaway PostgreSQL cluster on loopback for the test suite.
#
#   scripts/test-postgres.sh start FOLDER   makes FOLDER, starts a cluster there and prints the
#                                           connection string for the tests
#   scripts/test-postgres.sh stop FOLDER    stops that cluster and removes FOLDER
#
# For tests of a server that goes away, on a cluster of their own:
#   scripts/test-postgres.sh restart FOLDER restarts the server at once (pg_ctl restart -m fast)
#   scripts/test-postgres.sh halt FOLDER    stops the server (-m fast), keeping the cluster
#   scripts/test-postgres.sh resume FOLDER  starts a halted server again, on its port
#
# As root the server runs as the `postgres` system user; otherwise as the current user.
# Authentication is `trust` for the socket in FOLDER and for 127.0.0.1 only.
set -euo pipefail

bin=""
for d in /usr/lib/postgresql/*/bin; do [ -x "$d/pg_ctl" ] && bin="$d"; done
[ -n "$bin" ] || { echo "test-postgres: no PostgreSQL server installed" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

command=${1:-}
folder=${2:-}
[ -n "$folder" ] || { echo "usage: $0 start|stop|restart|halt|resume FOLDER" >&2; exit 2; }

# The ports handed out, one file a port naming its cluster's folder: a halted cluster's port is
# free on the network but still its own.
ports=${TMPDIR:-/tmp}/mirvo-test-postgres-ports
held() {
  local owner
  owner=$(cat "$ports/$1" 2>/dev/null) || return 1
  [ -d "$owner/data" ]
}

case "$command" in
start)
  mkdir -p "$folder"
  folder=$(cd "$folder" && pwd)
  [ "$(id -u)" -eq 0 ] && chown postgres: "$folder"
  as_owner "$bin/initdb" -D "$folder/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 \
    --no-sync >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
  # The first port from 55432 on that is neither held nor in use, chosen by one start at a time.
  mkdir -p "$ports"
  exec 9>"$ports/.lock"
  flock 9
  for port in $(seq 55432 55532); do
    held "$port" && continue
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
    # fsync off: the cluster lives for one test run and is thrown away. The server must not
    # keep the lock's descriptor.
    if as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
         -o "-p $port -k $folder -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" \
         start >/dev/null 9>&-; then
      echo "$folder" >"$ports/$port"
      echo "host=127.0.0.1 port=$port user=postgres dbname=postgres"
      exit 0
    fi
  done
  cat "$folder/server.log" >&2 || true
  exit 1
  ;;
stop)
  if [ -d "$folder/data" ]; then
    folder=$(cd "$folder" && pwd)
    as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    grep -lxF "$folder" "$ports"/* 2>/dev/null | xargs -r rm -f
  fi
  rm -rf "$folder"
  ;;
restart|resume)
  # pg_ctl restart starts a stopped server too, with the options it last ran with.
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -m fast -w -t 60 restart \
    >/dev/null 2>&1 || { cat "$folder/server.log" >&2; exit 1; }
  ;;
halt)
  as_owner "$bin/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null
  ;;
*)
  echo "usage: $0 start|stop|restart|halt|resume FOLDER" >&2
  exit 2
  ;;
esac
