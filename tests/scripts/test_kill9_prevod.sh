#!/bin/bash
# A structure transfer killed with SIGKILL at random moments leaves a database
# under the original name that opens and passes a full validation, and a
# transfer run afterwards succeeds.
#   test_kill9_prevod.sh PREVOD_DRIVER STRUKTURA18_FOLDER [ROWS] [KILLS]
set -euo pipefail
DRIVER="$1"
SRC="$2"
ROWS="${3:-150000}"
KILLS="${4:-6}"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ISC_PASSWORD="${KORBATO_DB_PASSWORD:-plumbvine}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/DATA" "$WORK/Update"
cp "$SRC/KBE19.FDB" "$WORK/DATA/"
cp "$SRC/update.xml" "$WORK/Update/"
cp "$SRC/KORBATO.FDB" "$WORK/DATA/KORBATO.FDB"
bash "$HERE/../fixtures/struktura18/naplnit.sh" "$WORK/DATA/KORBATO.FDB" "$ROWS" >/dev/null

overit() {   # the database under the original name opens and validates clean
  local db="$WORK/DATA/KORBATO.FDB" out
  [ -f "$db" ] || { echo "FAIL: $db is missing"; exit 1; }
  out="$(gfix -v -full -user SYSDBA "$db" 2>&1)" || { echo "FAIL: gfix: $out"; exit 1; }
  [ -z "$out" ] || { echo "FAIL: gfix reports: $out"; exit 1; }
  echo "SELECT VERZE_STRUKTURA FROM SYSTEM_INFO;" |
    isql-fb -q -b -user SYSDBA "$db" >"$WORK/verze.txt" 2>&1 || { echo "FAIL: isql: $(cat "$WORK/verze.txt")"; exit 1; }
  grep -Eq '^ +(18|19) *$' "$WORK/verze.txt" || { echo "FAIL: version: $(cat "$WORK/verze.txt")"; exit 1; }
}

# How long a whole transfer takes, to spread the kills over it.
start=$(date +%s%N)
cp "$WORK/DATA/KORBATO.FDB" "$WORK/original.fdb"
"$DRIVER" "$WORK/DATA" "$WORK/Update" >"$WORK/log.txt" 2>&1 || { echo "FAIL: the first transfer: $(cat "$WORK/log.txt")"; exit 1; }
ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "a whole transfer of $ROWS rows: $ms ms"
overit

for i in $(seq 1 "$KILLS"); do
  # Each round starts from the structure-18 database again.
  rm -f "$WORK/DATA/KORBATO_OLD.FDB"
  cp "$WORK/original.fdb" "$WORK/DATA/KORBATO.FDB"
  delay=$(( RANDOM % (ms + 200) ))
  "$DRIVER" "$WORK/DATA" "$WORK/Update" >"$WORK/log.txt" 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "round $i: killed after ${delay} ms at: $(tail -n 1 "$WORK/log.txt")"
  overit
  # A new transfer of whatever is there now succeeds (a converted database
  # is transferred once more, as the forced transfer does).
  "$DRIVER" "$WORK/DATA" "$WORK/Update" >"$WORK/log2.txt" 2>&1 || { echo "FAIL: rerun after round $i: $(cat "$WORK/log2.txt")"; exit 1; }
  overit
done
echo "OK"
