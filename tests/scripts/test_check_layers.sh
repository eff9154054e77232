#!/usr/bin/env bash
# scripts/check-layers catches an include that breaks a floor, one fault at a
# time, on a small tree of its own: each case adds one include line to a
# file that keeps the floors, and the check must name that file, that
# include and the rule, and fail. The tree without a fault passes.
set -euo pipefail
check="${1:?usage: $0 path/to/check-layers}"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A tree that keeps the floors: every folder with its logic and windows.
strom() {
  rm -rf "$dir/src"
  local f
  for f in data/Databaze.h data/fb/Fb.h session/DM1.h session/ui/Hlaseni.h \
           framework/Model.h framework/ui/Seznam.h codebooks/Adresar.h codebooks/ui/CisAdresar.h \
           documents/Faktura.h documents/ui/FoFaktura.h reports/Tisk.h reports/ui/Dialog.h \
           maintenance/Verze.h app/Start.h app/ui/FoMain.h; do
    mkdir -p "$dir/src/$(dirname "$f")"
    : >"$dir/src/$f"
  done
  echo '#include "fb/Fb.h"' >>"$dir/src/data/Databaze.h"
  echo '#include "data/Databaze.h"' >>"$dir/src/session/DM1.h"
  echo '#include "session/DM1.h"' >>"$dir/src/session/ui/Hlaseni.h"
  echo '#include "session/DM1.h"' >>"$dir/src/framework/Model.h"
  printf '#include "Model.h"\n#include "session/ui/Hlaseni.h"\n' >>"$dir/src/framework/ui/Seznam.h"
  printf '#include "framework/Model.h"\n#include "reports/Tisk.h"\n' >>"$dir/src/codebooks/Adresar.h"
  printf '#include "Adresar.h"\n#include "framework/ui/Seznam.h"\n' >>"$dir/src/codebooks/ui/CisAdresar.h"
  echo '#include "codebooks/Adresar.h"' >>"$dir/src/documents/Faktura.h"
  printf '#include "documents/Faktura.h"\n#include "reports/Tisk.h"\n#include "framework/ui/Seznam.h"\n' >>"$dir/src/documents/ui/FoFaktura.h"
  echo '#include "session/DM1.h"' >>"$dir/src/reports/Tisk.h"
  printf '#include "reports/Tisk.h"\n#include "session/ui/Hlaseni.h"\n' >>"$dir/src/reports/ui/Dialog.h"
  echo '#include "session/DM1.h"' >>"$dir/src/maintenance/Verze.h"
  printf '#include "maintenance/Verze.h"\n#include "codebooks/Adresar.h"\n' >>"$dir/src/app/Start.h"
  printf '#include "Start.h"\n#include "codebooks/ui/CisAdresar.h"\n#include "documents/ui/FoFaktura.h"\n#include "reports/ui/Dialog.h"\n' >>"$dir/src/app/ui/FoMain.h"
}

selhalo=0
strom
if ! out=$(bash "$check" "$dir" 2>&1); then
  echo "FAIL: a tree that keeps the floors is refused:" >&2
  echo "$out" >&2
  selhalo=1
fi

# file | include line added | what the check must print
while IFS='|' read -r soubor radek ocekavano; do
  [ -n "$soubor" ] || continue
  strom
  echo "$radek" >>"$dir/src/$soubor"
  if out=$(bash "$check" "$dir" 2>&1); then
    echo "FAIL: $soubor with $radek passes" >&2
    selhalo=1
  elif ! grep -qF -- "$ocekavano" <<<"$out"; then
    echo "FAIL: $soubor with $radek: expected \"$ocekavano\", got:" >&2
    echo "$out" >&2
    selhalo=1
  fi
done <<'PRIPADY'
session/DM1.h|#include "app/Start.h"|src/session/DM1.h: includes app/Start.h (only the shell (app/) includes app/)
reports/ui/Dialog.h|#include "app/ui/FoMain.h"|src/reports/ui/Dialog.h: includes app/ui/FoMain.h (only the shell (app/) includes app/)
data/Databaze.h|#include "session/DM1.h"|src/data/Databaze.h: includes session/DM1.h (data/ includes only data/)
session/DM1.h|#include "framework/Model.h"|src/session/DM1.h: includes framework/Model.h (session/ includes only session/ and data/)
framework/ui/Seznam.h|#include "reports/ui/Dialog.h"|src/framework/ui/Seznam.h: includes reports/ui/Dialog.h (framework/ includes only framework/, session/ and data/)
framework/Model.h|#include "documents/Faktura.h"|src/framework/Model.h: includes documents/Faktura.h (framework/ includes only framework/, session/ and data/)
documents/ui/FoFaktura.h|#include "codebooks/ui/CisAdresar.h"|src/documents/ui/FoFaktura.h: includes codebooks/ui/CisAdresar.h (a module's ui/ never includes another module's ui/)
documents/Faktura.h|#include "codebooks/ui/CisAdresar.h"|src/documents/Faktura.h: includes codebooks/ui/CisAdresar.h (a module uses another module's windows only through the shell)
session/DM1.h|#include "ui/Hlaseni.h"|src/session/DM1.h: includes session/ui/Hlaseni.h (logic includes no window file (ui/))
reports/Tisk.h|#include "documents/Faktura.h"|folders include each other in a circle:
framework/ui/Seznam.h|#include "../../app/Start.h"|src/framework/ui/Seznam.h: includes app/Start.h (only the shell (app/) includes app/)
PRIPADY

exit "$selhalo"
