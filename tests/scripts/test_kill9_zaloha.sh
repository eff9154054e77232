#!/usr/bin/env bash
# A backup and a restore killed with SIGKILL at random moments leave a
# database that opens and passes a full validation, and the next backup and
# restore succeed.
#   test_kill9_zaloha.sh <driver> <built database>
set -euo pipefail
driver=$1
built=$2
rows=${KORBATO_KILL9_ROWS:-200000}
rounds=${KORBATO_KILL9_ROUNDS:-3}

# The tools take the password from the environment, never from the command line.
export ISC_USER=SYSDBA
export ISC_PASSWORD="${KORBATO_DB_PASSWORD:-plumbvine}"

work=$(mktemp -d /tmp/korbato-kill9-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/BIN" "$work/DATA"
db="$work/DATA/KORBATO.FDB"
cp "$built" "$db"
chmod 600 "$db"
printf '[DATABASE]\nNET=1\nPATH=%s\n' "$work/DATA" > "$work/BIN/param.ini"

fail() { echo "FAIL: $*" >&2; exit 1; }

now_ms() { date +%s%3N; }

# The database opens, answers, and gfix finds nothing wrong with it.
check_db() {
  local what=$1 out
  [ -f "$db" ] || fail "$what: the database file is missing"
  out=$(echo "SELECT COUNT(*) FROM POHODA_POHYBY; SELECT VERZE_STRUKTURA FROM SYSTEM_INFO;" | isql-fb -q "$db" 2>&1) \
    || fail "$what: the database does not open: $out"
  grep -q "$rows" <<<"$out" || fail "$what: the rows are not all there: $out"
  out=$(gfix -v -full "$db" 2>&1) || fail "$what: gfix failed: $out"
  # Only the summary and warnings may appear (a warning is space to reclaim,
  # not damage); any count of errors fails.
  if grep -v -e "^Summary of validation errors" -e "warnings[[:space:]]*:" <<<"$out" | grep -q "[^[:space:]]"; then
    fail "$what: gfix reports: $out"
  fi
  [ -z "$out" ] || echo "note: $what: gfix: $(tr '\n\t' '  ' <<<"$out")"
  echo "ok: $what"
}

"$driver" zvetsit "$db" "$rows" || fail "cannot fill the database"
check_db "filled"

# One full backup and restore, timed, to know when to strike.
start=$(now_ms)
"$driver" zaloha "$work/BIN" || fail "the first backup failed"
backup_ms=$(( $(now_ms) - start ))
good=$(ls "$work"/DARCHIVES/KB*.fbk | head -n1)
start=$(now_ms)
"$driver" obnova "$work/BIN" "$good" || fail "the first restore failed"
restore_ms=$(( $(now_ms) - start ))
check_db "restored"
echo "backup ${backup_ms} ms, restore ${restore_ms} ms"

kill_at() {   # kill_at <milliseconds> <command...>
  local ms=$1; shift
  "$@" & local pid=$!
  sleep "$(awk -v ms="$ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

for i in $(seq 1 "$rounds"); do
  # Somewhere between 5 % and 95 % of the run, different each time.
  at=$(( backup_ms * (5 + RANDOM % 91) / 100 ))
  sleep 1   # the next backup gets a name of its own second
  kill_at "$at" "$driver" zaloha "$work/BIN"
  check_db "backup killed after ${at} ms"
  at=$(( restore_ms * (5 + RANDOM % 91) / 100 ))
  kill_at "$at" "$driver" obnova "$work/BIN" "$good"
  check_db "restore killed after ${at} ms"
done

# Every file that carries a backup's name is a complete backup.
for f in "$work"/DARCHIVES/KB*.fbk; do
  [ "$f" = "$good" ] && continue
  gbak -c "$f" "$work/check.fdb" >/dev/null 2>&1 || fail "$(basename "$f") is named as a backup but does not restore"
  rm -f "$work/check.fdb"
done

sleep 1
"$driver" zaloha "$work/BIN" || fail "a backup after the crashes failed"
"$driver" obnova "$work/BIN" "$good" || fail "a restore after the crashes failed"
check_db "after the crashes"
echo "PASS"
