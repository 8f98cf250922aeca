#!/usr/bin/env bash
# Times quildo-tool import against dictd's dictfmt on the same synthetic
# source of 375,000 entries (about 37 MB of UTF-8), side by side, and
# reports wall time and peak memory (maximum resident set size) of each.
#
#   bench/import_vs_dictfmt.sh [BUILD_DIR]     (default build/release)
#
# Needs python3, GNU time (/usr/bin/time), and dictfmt and dictzip from
# Debian's dictfmt and dictzip packages; those two are only the peers
# measured here, not something QUILDO needs. Everything is written to a
# fresh folder under $TMPDIR (default /tmp), removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
tool="$build/bin/quildo-tool"
entries=${ENTRIES:-375000}
runs=${RUNS:-3}
for need in python3 /usr/bin/time dictfmt dictzip "$tool"; do
  command -v "$need" >/dev/null || { echo "import_vs_dictfmt: $need is missing" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quildo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 bench/make_large_tsv.py "$entries" "$work/source.tsv"
# dictfmt -f wants the headword in column 0 and the definition from column 8.
awk -F'\t' '{ print $1; print "        " $2 }' "$work/source.tsv" >"$work/source.f"
echo "source: $entries entries, $(stat -c %s "$work/source.tsv") bytes of TSV"

# Prints "wall-seconds max-rss-KiB" of the command, run with its output
# and error output thrown away.
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  cat "$work/time"
}

# The best of the runs, as the others only add noise from the machine:
# best LABEL OUTPUT-GLOB COMMAND...; the outputs are removed before each run.
best() {
  local label=$1 outputs=$2
  shift 2
  local best_time="" best_rss=""
  for _ in $(seq "$runs"); do
    # shellcheck disable=SC2086
    rm -f $outputs
    read -r t rss < <(measure "$@")
    if [ -z "$best_time" ] || awk "BEGIN { exit !($t < $best_time) }"; then best_time=$t; fi
    if [ -z "$best_rss" ] || [ "$rss" -lt "$best_rss" ]; then best_rss=$rss; fi
  done
  printf '%-34s %8s s %10s KiB\n' "$label" "$best_time" "$best_rss"
}

best "dictfmt (TSV as -f text)" "$work/peer.*" sh -c 'exec dictfmt -f --utf8 -s bench "$0" <"$1"' "$work/peer" "$work/source.f"
best "quildo-tool import (TSV)" "$work/out*.dic" "$tool" import "$work/out.dic" "$work/source.tsv"
"$tool" import "$work/check.dic" "$work/source.tsv" >/dev/null
# The dictd database that dictfmt writes, compressed as Debian ships them.
mkdir "$work/dz"
dictfmt -f --utf8 -s bench "$work/dz/peer" <"$work/source.f" >/dev/null 2>&1
dictzip "$work/dz/peer.dict"
best "quildo-tool import (dictd, .dict.dz)" "$work/fromdictd*.dic" "$tool" import "$work/fromdictd.dic" "$work/dz/peer.index"
echo "files of the TSV import:"
ls -l "$work"/check*.dic | awk '{ print "  " $NF ": " $5 " bytes" }'
