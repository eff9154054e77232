#!/usr/bin/env bash
# The Debian package: CPack builds it from the build folder, it holds the
# program, the shipped templates, the empty database and the desktop entry,
# declares the database engine among its dependencies, and the program
# unpacked from it starts to its login window under Xvfb as an ordinary user
# (nobody) whose data folder is a fresh temporary home.
#   test_balicek.sh <build folder> <source folder>
set -euo pipefail
build=$1
src=$2

work=$(mktemp -d /tmp/korbato-balicek-XXXXXX)
program_pid=""
xvfb_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. The package, built into the temporary folder (the same as the build's
#    "package" target, which runs CPack with this configuration).
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/korbato_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { cat "$work/cpack.log" >&2; fail "no korbato_*.deb was made"; }

# 2. Its contents: the program, every shipped template, the database, the
#    pieces of the desktop.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/obsah"
expected=(
  /opt/korbato/BIN/korbato
  /opt/korbato/BIN/korbato.balicek
  /opt/korbato/DATA/KORBATO.FDB
  /opt/korbato/Update/KBE19.FDB
  /opt/korbato/Update/update.xml
  /opt/korbato/OTHER/index.htm
  /usr/bin/korbato
  /usr/share/applications/korbato.desktop
  /usr/share/icons/hicolor/scalable/apps/korbato.svg
)
while IFS= read -r t; do expected+=("/opt/korbato/Reports/${t#"$src"/Reports/}"); done \
  < <(find "$src/Reports" -type f | sort)
for f in "${expected[@]}"; do
  grep -qxF "$f" "$work/obsah" || fail "the package lacks $f"
done
# Nothing the program writes while it runs may ship.
if grep -E '/(param|nastaveni|formsize|lastsql|mistni2)\.ini$|/login\.info$|/exceptlog\.xml$' "$work/obsah"; then
  fail "the package holds files of a program that ran"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for d in firebird3.0-server-core libfbclient2 libqt6widgets6 fonts-dejavu-core; do
  grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done

# 3. The desktop entry names the program, its icon and its categories.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/korbato.desktop >"$work/desktop"
for line in 'Name=Korbato 2019' 'Exec=korbato' 'Icon=korbato' 'Categories=Office;Finance;' 'Type=Application'; do
  grep -qxF "$line" "$work/desktop" || fail "the desktop entry lacks $line"
done

# 4. Unpacked into a scratch root and started by an ordinary user.
chmod 755 "$work"
dpkg -x "$deb" "$work/root"
find "$work/root" -printf '%p %s\n' | sort >"$work/strom-pred"
home="$work/home"
mkdir -p "$home"
runner=()
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  chown nobody "$home"
  runner=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
fi

# A display of its own; :55 belongs to someone else.
display=""
for n in $(seq 91 140); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -ac -nolisten tcp -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  xvfb_pid=""
done
[ -n "$display" ] || fail "no display could be started"

"${runner[@]}" env -i HOME="$home" DISPLAY="$display" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
  "$work/root/opt/korbato/BIN/korbato" >"$work/program.log" 2>&1 &
program_pid=$!

data="$home/.local/share/Korbato"
found=""
for _ in $(seq 1 120); do
  if DISPLAY="$display" xdotool search --name "do aplikace Korbato" >/dev/null 2>&1; then found=1; break; fi
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.5
done
if [ -z "$found" ]; then
  echo "--- program output" >&2; cat "$work/program.log" >&2 || true
  echo "--- event log" >&2; cat "$data/XML/exceptlog.xml" >&2 2>/dev/null || true
  echo "--- windows" >&2; DISPLAY="$display" xdotool search --name . getwindowname %@ >&2 2>/dev/null || true
  fail "the login window did not appear"
fi

# The login window means the database was copied and opened: it is the user's.
[ -f "$data/DATA/KORBATO.FDB" ] || fail "the database was not copied into $data/DATA"
[ -f "$data/Reports/Faktura_01.fr3" ] || fail "the templates were not copied into $data/Reports"
if [ ${#runner[@]} -gt 0 ]; then
  [ "$(stat -c %U "$data/DATA/KORBATO.FDB")" = nobody ] || fail "the copied database does not belong to the user"
fi
# SIGKILL: the database engine turns SIGTERM into a shutdown of its own that
# leaves the process running.
kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""

# The installation stays as the package left it.
find "$work/root" -printf '%p %s\n' | sort >"$work/strom-po"
diff "$work/strom-pred" "$work/strom-po" >&2 || fail "the program wrote into its installation folder"
echo "OK: $(basename "$deb") builds, lists its parts and starts to the login window"
