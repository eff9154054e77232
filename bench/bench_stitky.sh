#!/usr/bin/env bash
# Label sheets through the report engine against glabels-3-batch: simple
# labels, then wine labels through the shipped vino_etiketa_01.fr3 (every
# field, an EAN-13 and a GS1-128 code on each), the same labels for both.
#   bench/bench_stitky.sh [build folder] [labels] [work folder]
# The PDFs stay in the work folder when one is given.
# Installs glabels (the peer of the comparison) when it is missing.
set -euo pipefail

build="${1:-build}"
pocet="${2:-10000}"

if ! command -v glabels-3-batch >/dev/null 2>&1; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends glabels
fi
command -v pdfinfo >/dev/null 2>&1 || { echo "pdfinfo is missing: run scripts/install-deps" >&2; exit 1; }

ninja -C "$build" bench_stitky
# glabels holds a whole merge in memory while it writes the PDF (above 10 GB
# for 10,000 wine labels): the limit keeps it from taking the machine's memory;
# when it hits it, the benchmark prints the time it ran as a lower bound.
ulimit -v "${BENCH_PAMET_KB:-8388608}"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_stitky" "$pocet" ${3:+"$3"}
