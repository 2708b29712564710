#!/usr/bin/env bash
# The mailbox on a real GlusterFS volume: a replica-2 volume of its own (tools/gluster-volume)
# mounted twice, the two mounts standing in for two machines, with the settings that keep the
# mailbox whole. Runs the ring program (mailbox-ring) with alternate members on the two mounts:
# a ring of 2 and a ring of 4, 1,000 messages each, and a ring of 4 whose third member is killed
# with kill -9 mid-run; each must keep every acknowledged message, once and in order, with no
# "Lock Process Failed". Then a timed-out lock wait must leave no lock behind: a holder on one
# mount is stopped (SIGSTOP) past a waiter's deadline on the other, the waiter fails and keeps its
# table open, the holder is continued and lets go, and a third opener then takes the lock at once.
#
#   tests/framework/comm/gluster_test.sh <build folder>
#
# Needs root, /dev/fuse and Debian's glusterfs-server and glusterfs-client; where any is missing
# it prints one line saying why and exits 0 as skipped. Exit code 1 when a check failed. On every
# way out it stops the volume and what it started, by pid; a watcher outside its process tree does
# so too when it is killed outright (SIGKILL, as a test driver's timeout does).
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="$(cd "${1:?usage: gluster_test.sh <build folder>}" && pwd)"
ring="$build/tests/framework/comm/mailbox-ring"
probe="$build/tests/dbf/lock-probe"
volume="$root/tools/gluster-volume"
for program in "$ring" "$probe"; do
  [ -x "$program" ] || { echo "gluster test: $program is not built" >&2; exit 1; }
done

folder="$(mktemp -d "${TMPDIR:-/tmp}/gluster-test.XXXXXX")"
work="$(mktemp -d "${TMPDIR:-/tmp}/gluster-test-work.XXXXXX")"
started="$work/started"  # the pids of the probes this script started, one a line

cleanup() {
  local pid
  for pid in $(cat "$started" 2>/dev/null); do
    kill -CONT "$pid" 2>/dev/null
    kill -KILL "$pid" 2>/dev/null
  done
  # A start that failed before it took the folder leaves it as mktemp made it: empty.
  "$volume" stop "$folder" 2>/dev/null || rmdir "$folder"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
# The watcher: outside this process tree (started through a shell that ends at once), it waits
# for this script to go and then stops the volume and removes the work folder, which does
# nothing once cleanup has done it.
(setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; "$2" stop "$3"; rm -rf "$4"' \
  watcher "$$" "$volume" "$folder" "$work" </dev/null >/dev/null 2>&1 &)

start=$SECONDS
mounts="$("$volume" start "$folder" 2>"$work/start.err")"
code=$?
if [ "$code" -ne 0 ]; then
  if [ "$code" -ge 3 ] && [ "$code" -le 9 ]; then
    echo "GlusterFS test skipped: $(sed 's/^gluster-volume: cannot run here: //' "$work/start.err" | head -n 1)"
    exit 0
  fi
  echo "GlusterFS test failed: the volume did not start: $(head -n 1 "$work/start.err")"
  exit 1
fi
mapfile -t mount <<<"$mounts"
echo "GlusterFS volume up in $((SECONDS - start)) s, mounted at ${mount[0]} and ${mount[1]}"

passed=0
failed=0
check() {  # check <what> <command ...>: runs it, shows its output indented, counts the outcome
  local what="$1" pid code
  shift
  echo "-- $what"
  # In the background, so that a signal is taken at once (bash waits for a foreground command).
  "$@" >"$work/check.out" 2>&1 &
  pid=$!
  echo "$pid" >>"$started"
  wait "$pid"
  code=$?
  sed 's/^/   /' "$work/check.out"
  if [ "$code" -eq 0 ]; then
    echo "   ok"
    passed=$((passed + 1))
  else
    echo "   FAILED"
    failed=$((failed + 1))
  fi
}

check "ring of 2, 1,000 messages each, across the two mounts" \
  "$ring" --members 2 --messages 1000 "${mount[0]}" "${mount[1]}"
check "ring of 4, 1,000 messages each, across the two mounts" \
  "$ring" --members 4 --messages 1000 "${mount[0]}" "${mount[1]}"
check "ring of 4, 300 messages each, P3 killed with kill -9 mid-run" \
  "$ring" --members 4 --messages 300 --kill 3 "${mount[0]}" "${mount[1]}"

# Waits up to 10 s for the file $1 to hold a line; prints that line.
first_line() {
  local i
  for ((i = 0; i < 100; ++i)); do
    [ -s "$1" ] && { head -n 1 "$1"; return 0; }
    sleep 0.1
  done
  return 1
}

# Starts lock-probe with the given arguments, its standard input a pipe kept open (its fd in
# probe_in) and its output in $work/<name>.out; its pid in probe_pid.
start_probe() {  # start_probe <name> <argument ...>
  local name="$1"
  shift
  mkfifo "$work/$name.in" || return 1
  "$probe" "$@" <"$work/$name.in" >"$work/$name.out" 2>&1 &
  probe_pid=$!
  echo "$probe_pid" >>"$started"
  exec {probe_in}>"$work/$name.in"
}

# A timed-out wait leaves no lock behind; the lock is the table engine's file lock on one file.
lock_left_behind() {
  local file="lock-check.dbf" holder holder_in waiter waiter_in said third took
  : >"${mount[0]}/$file" || return 1
  start_probe holder hold "${mount[0]}/$file" || return 1
  holder=$probe_pid holder_in=$probe_in
  said="$(first_line "$work/holder.out")"
  echo "holder on mount 1: $said"
  [ "$said" = held ] || return 1
  kill -STOP "$holder"
  echo "holder stopped"
  start_probe waiter wait "${mount[1]}/$file" 1000 || return 1
  waiter=$probe_pid waiter_in=$probe_in
  said="$(first_line "$work/waiter.out")"
  echo "waiter on mount 2, 1,000 ms of patience: $said (its table stays open)"
  [ "$said" = failed ] || return 1
  kill -CONT "$holder"
  echo release >&"$holder_in"
  sleep 0.2
  echo "holder continued: $(sed -n 2p "$work/holder.out")"
  third="$("$probe" take "${mount[0]}/$file" 2000)"
  took=$?
  echo "third opener on mount 1: $third"
  exec {holder_in}>&- {waiter_in}>&-
  wait "$holder" "$waiter"
  rm -f "${mount[0]}/$file"
  # At once, or within the few milliseconds a let-go lock takes to reach the servers.
  [ "$took" -eq 0 ] && [[ "$third" != "took after"* || "${third//[!0-9]/}" -le 100 ]]
}
check "a timed-out lock wait leaves no lock behind, across the two mounts" lock_left_behind

echo "GlusterFS test: $passed passed, $failed failed, in $((SECONDS - start)) s"
[ "$failed" -eq 0 ]
