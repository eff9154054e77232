#!/bin/bash
# Builds a Korbato database of structure version 19 with the embedded Firebird
# engine (no server needed).
#
#   db/build-db.sh OUT.fdb                   structure and starter data (KORBATO.FDB)
#   db/build-db.sh OUT.fdb --structure-only  the empty database of the new structure
#                                            used by the structure transfer (KBE19.FDB)
#
# Runs every tables.sql in folder order, then every views.sql, every procedures.sql
# and (unless --structure-only) every data.sql, then stores the administrator's
# password hash: KORBATO_ADMIN_PASSWORD, default "korbato".
# Any SQL error stops the build with a non-zero exit and leaves no OUT file.
set -euo pipefail

usage() { echo "usage: $0 OUT.fdb [--structure-only]" >&2; exit 2; }

OUT=""
STRUCTURE_ONLY=0
for arg in "$@"; do
  case "$arg" in
    --structure-only) STRUCTURE_ONLY=1 ;;
    -*) usage ;;
    *) [ -z "$OUT" ] || usage; OUT="$arg" ;;
  esac
done
[ -n "$OUT" ] || usage

DB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ISQL="${ISQL:-isql-fb}"
command -v "$ISQL" >/dev/null || { echo "build-db: $ISQL not found (package firebird3.0-utils)" >&2; exit 1; }

mkdir -p "$(dirname "$OUT")"
OUT="$(cd "$(dirname "$OUT")" && pwd)/$(basename "$OUT")"
# The database is built under a temporary name and renamed when complete.
TMP="$OUT.building.$$"
WORK="$(mktemp -d)"
cleanup() { rm -f "$TMP"; rm -rf "$WORK"; }
trap cleanup EXIT
rm -f "$OUT"

# -ch UTF8: the scripts are UTF-8 and Firebird turns their Czech text into WIN1250;
# -b: the first error ends isql with a non-zero exit.
run_sql() {
  echo "build-db: ${2:-${1#"$DB_DIR"/}}"
  "$ISQL" -q -b -ch UTF8 -user SYSDBA "$TMP" -i "$1"
}

printf "CREATE DATABASE '%s' USER 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET WIN1250;\n" \
  "${TMP//\'/\'\'}" > "$WORK/create.sql"
echo "build-db: creating $OUT"
"$ISQL" -q -b -ch UTF8 -i "$WORK/create.sql"

STAGES=(tables views procedures)
[ "$STRUCTURE_ONLY" = 1 ] || STAGES+=(data)
for stage in "${STAGES[@]}"; do
  for dir in "$DB_DIR"/[0-9][0-9]_*; do
    # The system codebooks script is the program's own refill script (one
    # statement a line, each ending with "^"); it fills a new database first.
    if [ "$stage" = data ] && [ -e "$dir/system_codebooks.sql" ]; then
      { echo "SET TERM ^ ;"; cat "$dir/system_codebooks.sql"; echo "SET TERM ; ^"; echo "COMMIT;"; } > "$WORK/system_codebooks.sql"
      run_sql "$WORK/system_codebooks.sql" "${dir#"$DB_DIR"/}/system_codebooks.sql"
    fi
    [ -e "$dir/$stage.sql" ] && run_sql "$dir/$stage.sql"
  done
done

if [ "$STRUCTURE_ONLY" = 0 ]; then
  # Password hash: the text in Windows-1250, SHA-256, first 16 bytes as 32
  # upper-case hexadecimal digits (hex only, so it is safe inside the quotes).
  PW="${KORBATO_ADMIN_PASSWORD:-korbato}"
  HASH="$(printf '%s' "$PW" | iconv -f UTF-8 -t WINDOWS-1250 | sha256sum | cut -c1-32 | tr a-f A-F)"
  [[ "$HASH" =~ ^[0-9A-F]{32}$ ]] || { echo "build-db: cannot hash the admin password" >&2; exit 1; }
  printf "UPDATE C_USERS SET PASSWORD_USER = '%s' WHERE ID = 1;\nCOMMIT;\n" "$HASH" > "$WORK/password.sql"
  run_sql "$WORK/password.sql" "administrator password"
fi

mv "$TMP" "$OUT"
echo "build-db: done $OUT"
