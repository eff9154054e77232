#!/usr/bin/env bash
# Start-up: from starting the program until its login window is on the
# screen, against a minimal Qt program that shows a dialog, both on the same
# X server (Xvfb, no window manager) in the same run, alternating. The window
# is recognised by its title when the server maps it (bench_start_watch
# listens for the server's events; polling with xdotool loaded the server and
# now and then made a starting program fail to connect).
#   bench/bench_start.sh [build folder] [repetitions]
# The program runs from a copy of the installation root (program and
# database), so the built database stays untouched. Each run is ended with
# SIGTERM, which closes the program in order.
set -euo pipefail

build="$(cd "${1:-build}" && pwd)"
opakovani="${2:-9}"
command -v Xvfb >/dev/null || { echo "Xvfb is missing: run scripts/install-deps" >&2; exit 1; }
ninja -C "$build" korbato bench_start_dialog bench_start_watch >/dev/null

prac=$(mktemp -d)
displej=:$((90 + RANDOM % 100))
Xvfb "$displej" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$prac"' EXIT
export DISPLAY=$displej QT_QPA_PLATFORM=xcb
unset TZ
mkdir -p "$prac/BIN" "$prac/DATA" "$prac/XML"
cp "$build/root/BIN/korbato" "$prac/BIN/"
cp "$build/root/DATA/KORBATO.FDB" "$prac/DATA/"
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${displej#:}" ] && break; sleep 0.1; done

# Milliseconds from start until a window with the title is mapped.
zmerit() {
  local titulek="$1"; shift
  "$build/bench/bench_start_watch" "$titulek" "$@"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

zmerit "Přihlášení uživatele" "$prac/BIN/korbato" >/dev/null   # warm-up: page cache
program=() peer=()
for i in $(seq "$opakovani"); do
  if (( i % 2 )); then
    program+=("$(zmerit "Přihlášení uživatele" "$prac/BIN/korbato")")
    peer+=("$(zmerit "Dialog peer" "$build/bench/bench_start_dialog")")
  else
    peer+=("$(zmerit "Dialog peer" "$build/bench/bench_start_dialog")")
    program+=("$(zmerit "Přihlášení uživatele" "$prac/BIN/korbato")")
  fi
done
mp=$(printf '%s\n' "${program[@]}" | median)
mq=$(printf '%s\n' "${peer[@]}" | median)
echo "start to the login window, $opakovani repetitions, medians (Xvfb, TZ not set)"
echo "  program  ${program[*]}  -> $mp ms"
echo "  peer     ${peer[*]}  -> $mq ms"
awk -v a="$mp" -v b="$mq" 'BEGIN {
  printf "  ratio program/peer = %.2f; without the 500 ms first-run timer %.2f (goal <= 1.5 plus the timer)\n", a / b, (a - 500) / b }'
