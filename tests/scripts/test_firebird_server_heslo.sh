#!/usr/bin/env bash
# The SYSDBA password "firebird-server start" gives the server: a generated
# one on request (kept readable by root only and used by the later starts),
# the administrator's own from KORBATO_DB_PASSWORD, and the shipped default
# (public in the README) only for the tests' server, with a warning.
#
# Run on a copy of the script pointed at files and a port of its own, with
# stand-ins for isql-fb (records what it is given), su, chown and id on the
# PATH: no real server is started, stopped or given a password, and the
# server the tests use keeps running untouched.
set -euo pipefail
script="${1:?usage: $0 path/to/firebird-server}"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

port=""
for _ in $(seq 1 100); do
  p=$((40000 + RANDOM % 20000))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then port=$p; break; fi
done
[ -n "$port" ] || { echo "FAIL: no free port" >&2; exit 1; }

sed -e "s#^port=3050\$#port=$port#" \
    -e "s#^pidfile=.*#pidfile=$dir/marker#" \
    -e "s#^guardpidfile=.*#guardpidfile=$dir/guard.pid#" \
    -e "s#^security=.*#security=$dir/security3.fdb#" \
    -e "s#^passwordfile=.*#passwordfile=$dir/etc/korbato-SYSDBA.password#" \
    -e "s#seq 1 50#seq 1 2#g" \
    "$script" >"$dir/firebird-server"
for line in "port=$port" "pidfile=$dir/marker" "guardpidfile=$dir/guard.pid" "security=$dir/security3.fdb" \
            "passwordfile=$dir/etc/korbato-SYSDBA.password"; do
  grep -qxF "$line" "$dir/firebird-server" || { echo "FAIL: the copy could not be pointed elsewhere ($line)" >&2; exit 1; }
done
chmod +x "$dir/firebird-server"

# Stand-ins: isql-fb keeps its input, the others do nothing (the server
# never starts, so every start ends with "did not start").
mkdir -p "$dir/bin"
cat >"$dir/bin/isql-fb" <<EOF
#!/bin/sh
cat >>"$dir/isql.txt"
EOF
printf '#!/bin/sh\nexit 0\n' >"$dir/bin/su"
printf '#!/bin/sh\nexit 0\n' >"$dir/bin/chown"
printf '#!/bin/sh\necho 0\n' >"$dir/bin/id"
chmod +x "$dir/bin/"*

fail=0
# Runs the copy; sets out, err and pw (the password isql-fb was given).
run() {
  : >"$dir/isql.txt"
  out=$(env PATH="$dir/bin:$PATH" "$@" "$dir/firebird-server" start ${arg:-} 2>"$dir/err") || true
  err=$(cat "$dir/err")
  pw=$(sed -n "s/^CREATE OR ALTER USER SYSDBA PASSWORD '\(.*\)' USING PLUGIN Srp;\$/\1/p" "$dir/isql.txt")
}
check() { if ! eval "$1"; then echo "FAIL: $2" >&2; fail=1; fi; }

# 1. Nothing set: the shipped default, with the warning.
arg="" run env -u KORBATO_DB_PASSWORD
check '[ "$pw" = plumbvine ]' "the default was not used (got '$pw')"
check 'grep -q "shipped default" <<<"$err"' "no warning about the shipped default"

# 2. A generated password: random, shown once, kept for root only, not the default.
arg=--generate-password run env -u KORBATO_DB_PASSWORD
first=$pw
check '[ ${#first} -ge 20 ] && [ "$first" != plumbvine ]' "no generated password (got '$first')"
check 'grep -qF "$first" <<<"$out"' "the generated password was not shown"
check '[ "$(stat -c %a "$dir/etc/korbato-SYSDBA.password")" = 600 ]' "the kept password is not readable by root only"
check '[ "$(cat "$dir/etc/korbato-SYSDBA.password")" = "$first" ]' "the kept password differs"
check '! grep -q "shipped default" <<<"$err"' "a warning about the default for a generated password"

# 3. The next plain start keeps the generated password (never the default again).
arg="" run env -u KORBATO_DB_PASSWORD
check '[ "$pw" = "$first" ]' "a later start did not keep the generated password (got '$pw')"

# 4. Another generation gives another password.
arg=--generate-password run env -u KORBATO_DB_PASSWORD
check '[ -n "$pw" ] && [ "$pw" != "$first" ]' "a second generation gave the same password"

# 5. The administrator's own password wins.
arg="" run env KORBATO_DB_PASSWORD=Sklep-Na-Kopci-7
check '[ "$pw" = Sklep-Na-Kopci-7 ]' "the administrator's password was not used (got '$pw')"

[ "$fail" -eq 0 ] && echo "ok"
exit "$fail"
