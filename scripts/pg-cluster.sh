#!/usr/bin/env bash
# A private PostgreSQL cluster kept in one folder and reached only through a Unix socket inside it.
#
#   pg-cluster.sh start DIR [PORT]   create (first time) and start the cluster in DIR; print the
#                                    connection string of its database "quorvel"
#   pg-cluster.sh stop DIR           stop it (fast shutdown: open sessions are ended)
#   pg-cluster.sh url DIR            print the connection string again
#
# PORT (default 5432, and a later start without it keeps the last one) only names the socket
# file: the cluster opens no TCP port. Authentication is "trust" for the role "quorvel", so
# whoever can enter DIR/run may connect: the folder is the cluster's user's alone (mode 0700).
# PostgreSQL refuses to run as root, so under root the cluster runs as the system user quorvel-pg
# (made when missing) and DIR belongs to it.
# PG_BINDIR may name the folder of initdb, pg_ctl and psql; otherwise the newest PostgreSQL under
# /usr/lib/postgresql is used, then the one pg_config names.
#
# Exit status: 0 done, 1 failed (one line on stderr says why), 2 a bad command line.
set -euo pipefail

readonly CLUSTER_USER=quorvel-pg
readonly ROLE=quorvel
readonly DATABASE=quorvel
readonly DEFAULT_PORT=5432
# sun_path holds 108 bytes with its terminating zero.
readonly SOCKET_PATH_MAX=107

die() {
  echo "pg-cluster: $*" >&2
  exit 1
}

usage() {
  echo "usage: pg-cluster.sh start DIR [PORT] | stop DIR | url DIR" >&2
  exit 2
}

is_root() { [ "$(id -u)" -eq 0 ]; }

find_bindir() {
  if [ -n "${PG_BINDIR:-}" ]; then
    [ -x "$PG_BINDIR/pg_ctl" ] || die "PG_BINDIR=$PG_BINDIR holds no pg_ctl"
    echo "$PG_BINDIR"
    return
  fi
  local newest
  newest=$(find /usr/lib/postgresql -mindepth 3 -maxdepth 3 -path '*/bin/pg_ctl' 2>/dev/null |
    sort -V | tail -n 1)
  if [ -n "$newest" ]; then
    dirname "$newest"
    return
  fi
  if command -v pg_config >/dev/null 2>&1; then
    local bindir
    bindir=$(pg_config --bindir)
    if [ -x "$bindir/pg_ctl" ]; then
      echo "$bindir"
      return
    fi
  fi
  die "PostgreSQL's server programs (initdb, pg_ctl) are not installed: run scripts/deps.sh" \
    "(Debian's postgresql package) or set PG_BINDIR"
}

# useradd takes a lock on /etc/passwd: several test processes making the user at once see it
# busy, and one of them wins.
ensure_cluster_user() {
  local try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    id -u "$CLUSTER_USER" >/dev/null 2>&1 && return
    useradd --system --no-create-home --shell /usr/sbin/nologin "$CLUSTER_USER" 2>/dev/null &&
      return
    sleep "0.$try"
  done
  id -u "$CLUSTER_USER" >/dev/null 2>&1 || die "could not create the system user $CLUSTER_USER"
}

owner_name() {
  if is_root; then echo "$CLUSTER_USER"; else id -un; fi
}

# Runs a command as the cluster's user, from inside DIR (root's working folder may be shut to it).
as_owner() {
  if is_root; then
    (cd "$DIR" && runuser -u "$CLUSTER_USER" -- "$@")
  else
    (cd "$DIR" && "$@")
  fi
}

# A value in a connection string: quoted when it is empty or holds a space, a quote or a backslash.
conninfo_value() {
  local v=$1
  if [ -z "$v" ] || [[ "$v" =~ [[:space:]\'\\] ]]; then
    v=${v//\\/\\\\}
    v=${v//\'/\\\'}
    v="'$v'"
  fi
  printf '%s' "$v"
}

# A string literal of postgresql.conf.
conf_string() {
  local v=${1//\'/\'\'}
  printf "'%s'" "$v"
}

configured_port() {
  sed -n 's/^port = \([0-9]*\)$/\1/p' "$DATA/pg-cluster.conf"
}

print_url() {
  local port
  port=$(configured_port)
  [ -n "$port" ] || die "$DATA/pg-cluster.conf names no port"
  printf 'host=%s port=%s dbname=%s user=%s\n' "$(conninfo_value "$SOCKET_DIR")" "$port" \
    "$(conninfo_value "$DATABASE")" "$(conninfo_value "$ROLE")"
}

is_our_cluster() { [ -f "$DATA/PG_VERSION" ] && [ -f "$DATA/pg-cluster.conf" ]; }

running_pid() {
  if [ -f "$DATA/postmaster.pid" ] && as_owner "$BINDIR/pg_ctl" status -D "$DATA" >/dev/null 2>&1
  then
    head -n 1 "$DATA/postmaster.pid"
  fi
}

# The settings this script owns, rewritten at every start so that a moved folder or a new port
# takes effect; postgresql.conf includes the file. Dynamic shared memory is kept in files under
# DIR/data rather than in /dev/shm, so that nothing of the cluster lies outside DIR.
write_cluster_conf() {
  local port=$1
  as_owner tee "$DATA/pg-cluster.conf" >/dev/null <<EOF
listen_addresses = ''
unix_socket_directories = $(conf_string "$SOCKET_DIR")
unix_socket_permissions = 0700
port = $port
max_connections = 200
dynamic_shared_memory_type = mmap
EOF
}

create_cluster() {
  local port=$1
  if [ -n "$(ls -A "$DIR")" ]; then
    die "$DIR is in use: it holds files but no cluster made by pg-cluster.sh;" \
      "give an empty or new folder"
  fi
  if is_root; then
    ensure_cluster_user
    chown "$CLUSTER_USER:" "$DIR"
  fi
  chmod 0700 "$DIR"
  as_owner test -w "$DIR" -a -x "$DIR" ||
    die "$(owner_name) cannot write in $DIR (a folder above it shuts that user out)"
  as_owner mkdir -m 0700 "$DATA" "$SOCKET_DIR"
  if ! as_owner "$BINDIR/initdb" --pgdata="$DATA" --username="$ROLE" --auth=trust \
      --encoding=UTF8 --locale=C --no-instructions >"$DIR/initdb.log" 2>&1; then
    die "initdb failed in $DATA: $(tail -n 3 "$DIR/initdb.log" | tr '\n' ' ')"
  fi
  echo "include 'pg-cluster.conf'" >>"$DATA/postgresql.conf"
  write_cluster_conf "$port"
}

# Why the server did not start, in one line, from the end of its log.
start_failure() {
  local port=$1 log
  log=$(tail -n 20 "$DIR/postgres.log" 2>/dev/null || true)
  if grep -q -e 'lock file ".*\.s\.PGSQL\.'"$port"'\.lock" already exists' \
      -e 'could not bind' -e 'Address already in use' <<<"$log"; then
    die "port $port is taken: another server holds $SOCKET_DIR/.s.PGSQL.$port"
  fi
  local why
  why=$(grep -E 'FATAL|ERROR|PANIC' <<<"$log" | tail -n 2 | tr '\n' ' ' || true)
  die "PostgreSQL did not start in $DIR: ${why}(log: $DIR/postgres.log)"
}

ensure_database() {
  local psql=("$BINDIR/psql" -X -q -h "$SOCKET_DIR" -p "$1" -U "$ROLE" -d postgres
    -v ON_ERROR_STOP=1)
  local found
  found=$(as_owner "${psql[@]}" -tAc "SELECT 1 FROM pg_database WHERE datname = '$DATABASE'") ||
    die "could not reach the cluster in $DIR to create the database $DATABASE"
  if [ "$found" != 1 ]; then
    as_owner "${psql[@]}" -c "CREATE DATABASE $DATABASE" >/dev/null ||
      die "could not create the database $DATABASE in $DIR"
  fi
}

cmd_start() {
  local port=${1:-}
  [[ -z "$port" || "$port" =~ ^[0-9]+$ ]] || usage
  if [ -n "$port" ] && { [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; }; then
    die "port $port is out of range (1-65535)"
  fi
  local socket="$SOCKET_DIR/.s.PGSQL.${port:-$DEFAULT_PORT}"
  [ "${#socket}" -le "$SOCKET_PATH_MAX" ] ||
    die "the socket path $socket is longer than $SOCKET_PATH_MAX bytes: choose a shorter DIR"
  mkdir -p "$DIR"
  if is_our_cluster; then
    local owner pid
    owner=$(stat -c %U "$DATA")
    [ "$owner" = "$(owner_name)" ] ||
      die "$DIR is in use: its cluster belongs to $owner, not to $(owner_name)"
    pid=$(running_pid)
    [ -z "$pid" ] ||
      die "$DIR is in use: its cluster already runs (pid $pid);" \
        "pg-cluster.sh url $DIR prints its connection string"
    port=${port:-$(configured_port)}
  else
    port=${port:-$DEFAULT_PORT}
    create_cluster "$port"
  fi
  write_cluster_conf "$port"
  as_owner "$BINDIR/pg_ctl" start -D "$DATA" -l "$DIR/postgres.log" -w -t 60 -s >/dev/null 2>&1 ||
    start_failure "$port"
  ensure_database "$port"
  print_url
}

cmd_stop() {
  is_our_cluster || die "$DIR holds no cluster made by pg-cluster.sh"
  if [ -z "$(running_pid)" ]; then
    echo "pg-cluster: no cluster runs in $DIR" >&2
    return
  fi
  # A fast shutdown waits for a checkpoint; one that does not end in time is cut short, so a
  # caller that removes DIR next leaves no server behind.
  as_owner "$BINDIR/pg_ctl" stop -D "$DATA" -m fast -w -t 60 -s && return
  echo "pg-cluster: the cluster in $DIR did not stop in 60 s: stopping it at once" >&2
  as_owner "$BINDIR/pg_ctl" stop -D "$DATA" -m immediate -w -t 30 -s ||
    die "the cluster in $DIR did not stop (log: $DIR/postgres.log)"
}

cmd_url() {
  is_our_cluster || die "$DIR holds no cluster made by pg-cluster.sh"
  print_url
}

[ $# -ge 2 ] || usage
command=$1
[ -n "$2" ] || usage
DIR=$(realpath -m -- "$2")
readonly DIR DATA="$DIR/data" SOCKET_DIR="$DIR/run"
BINDIR=$(find_bindir)
readonly BINDIR
case "$command" in
  start) [ $# -le 3 ] || usage; cmd_start "${3:-}" ;;
  stop) [ $# -eq 2 ] || usage; cmd_stop ;;
  url) [ $# -eq 2 ] || usage; cmd_url ;;
  *) usage ;;
esac
