#!/usr/bin/env bash
# "firebird-server stop" ends the guard it recorded and the processes under
# it, and no other process of the same name. Run on a copy of the script
# pointed at a marker file of its own and a port nothing listens on, against
# stand-in processes named fbguard and firebird (copies of sleep under a
# script named fbguard), so that no real server is ever signalled.
set -euo pipefail
script="${1:?usage: $0 path/to/firebird-server}"

# A script that stops processes by their name would signal every Firebird
# server on the machine, the one other people use among them: refuse to run it.
if grep -nE '^[^#]*\b(pkill|killall)\b' "$script"; then
  echo "FAIL: the script stops processes by name" >&2
  exit 1
fi

dir=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT

# A port on 127.0.0.1 that nothing listens on.
port=""
for _ in $(seq 1 100); do
  p=$((40000 + RANDOM % 20000))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then port=$p; break; fi
done
[ -n "$port" ] || { echo "FAIL: no free port" >&2; exit 1; }
sed -e "s#^port=3050\$#port=$port#" -e "s#^pidfile=.*#pidfile=$dir/marker#" "$script" >"$dir/firebird-server"
grep -q "^port=$port\$" "$dir/firebird-server" && grep -q "^pidfile=$dir/marker\$" "$dir/firebird-server" \
  || { echo "FAIL: the copy could not be pointed elsewhere" >&2; exit 1; }
chmod +x "$dir/firebird-server"

cp "$(command -v sleep)" "$dir/firebird"
# The stand-in guard runs a stand-in server and, unlike the real one, leaves
# it running when asked to end: the script must end the rest of the tree.
cat >"$dir/fbguard" <<'GUARD'
#!/bin/bash
"$(dirname "$0")/firebird" 600 &
wait
GUARD
chmod +x "$dir/fbguard"

# Starts a stand-in guard; sets g (the guard) and s (its server).
start_guard() {
  "$dir/fbguard" &
  g=$!
  pids+=("$g")
  for _ in $(seq 1 50); do
    s=$(pgrep -P "$g" || true)
    if [ -n "$s" ] && [ "$(cat "/proc/$s/comm")" = firebird ]; then
      pids+=("$s")
      return 0
    fi
    sleep 0.1
  done
  echo "FAIL: the stand-in guard did not start its server" >&2
  exit 1
}
alive() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != Z ]; }
fail=0
expect() {   # expect alive|dead pid what
  if [ "$1" = alive ] && ! alive "$2"; then echo "FAIL: $3 was stopped" >&2; fail=1; fi
  if [ "$1" = dead ] && alive "$2"; then echo "FAIL: $3 still runs" >&2; fail=1; fi
}

start_guard; g1=$g; s1=$s
start_guard; g2=$g; s2=$s
[ "$(cat /proc/$g1/comm)" = fbguard ] || { echo "FAIL: the stand-in is not named fbguard" >&2; exit 1; }
other_real=$(pgrep -x fbguard | grep -vxE "$g1|$g2" || true)

# 1. The recorded guard and its server end; the other guard, its server and
#    any real fbguard keep running; the marker is gone.
echo "$g1" >"$dir/marker"
"$dir/firebird-server" stop
sleep 0.3
expect dead "$g1" "the recorded guard"
expect dead "$s1" "the recorded guard's server"
expect alive "$g2" "another fbguard"
expect alive "$s2" "another fbguard's server"
for p in $other_real; do expect alive "$p" "the machine's own fbguard $p"; done
[ ! -e "$dir/marker" ] || { echo "FAIL: the marker stayed" >&2; fail=1; }

# 2. A recorded process id now held by something else is not touched.
sleep 600 &
stranger=$!
pids+=("$stranger")
echo "$stranger" >"$dir/marker"
"$dir/firebird-server" stop
expect alive "$stranger" "a process that took over the recorded id"
expect alive "$g2" "another fbguard"

# 3. An empty marker (an older version of the script) with nothing on the
#    port stops nothing.
: >"$dir/marker"
"$dir/firebird-server" stop
expect alive "$g2" "another fbguard"
expect alive "$s2" "another fbguard's server"
[ ! -e "$dir/marker" ] || { echo "FAIL: the empty marker stayed" >&2; fail=1; }

# 4. Without a marker nothing is stopped.
"$dir/firebird-server" stop
expect alive "$g2" "another fbguard"

[ "$fail" -eq 0 ] && echo "ok"
exit "$fail"
