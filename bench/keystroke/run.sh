#!/bin/bash
# How fast a keystroke in the search field reaches the screen, in QUILDO and
# in GoldenDict given the same dictionary, run in turn under Xvfb.
#
#   bash bench/keystroke/run.sh [RUNS] [KEYS]
#
# Builds the X probe (/work/shared/tools/wwatch.c, or $WWATCH_SRC) and imports
# the GCIDE dictd files of /usr/share/dictd for QUILDO. Each run starts
# QUILDO, then GoldenDict (or the other way round on odd runs), clicks the
# search field and types KEYS (default "abandon"), timing each key until the
# window's pixels change. Prints every run's figures and, at the end, for
# each run the ratio QUILDO / GoldenDict of the later keystrokes' median and
# of the first keystroke, then the medians of those ratios. Needs Xvfb,
# libx11-dev, libxtst-dev, goldendict and a release build
# (QUILDO_BIN defaults to build/release/bin).
set -euo pipefail
RUNS=${1:-8}
KEYS=${2:-abandon}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BIN=${QUILDO_BIN:-$ROOT/build/release/bin}
SRC=${WWATCH_SRC:-/work/shared/tools/wwatch.c}
DICTD=${DICTD_DIR:-/usr/share/dictd}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/keystroke.XXXXXX")
XPID=""
cleanup() {
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

cc -O2 -o "$WORK/wwatch" "$SRC" -lX11 -lXtst

# QUILDO: the imported dictionary in a QUILDO.CFG of its own, 20 lines, as
# you type.
mkdir -p "$WORK/q/config/quildo" "$WORK/q/data" "$WORK/q/run" "$WORK/gd/home/.goldendict" "$WORK/gd/dictd" "$WORK/gd/run"
chmod 700 "$WORK/q/run" "$WORK/gd/run"
# QUILDO_DICS names other files of the same words instead (e.g. a divided
# import: "/work/data/g3.dic /work/data/g3-2.dic").
if [ -n "${QUILDO_DICS:-}" ]; then
  read -r -a DICS <<<"$QUILDO_DICS"
else
  # Exit code 1: a few entries left out, the file written all the same.
  "$BIN/quildo-tool" import "$WORK/q/gcide.dic" "$DICTD/gcide.index" >/dev/null 2>&1 || [ $? -eq 1 ]
  DICS=("$WORK/q/gcide.dic")
fi
printf '20\r\n1\r\n0 0 0 0\r\n' >"$WORK/q/config/quildo/QUILDO.CFG"
printf '%s\r\n' "${DICS[@]}" >>"$WORK/q/config/quildo/QUILDO.CFG"

# GoldenDict: the same dictd files, its full-text index off so that no
# indexing runs beside the typing.
cp "$DICTD"/gcide.index "$DICTD"/gcide.dict.dz "$WORK/gd/dictd/"
cat >"$WORK/gd/home/.goldendict/config" <<CFG
<config>
 <paths><path recursive="0">$WORK/gd/dictd</path></paths>
 <fts><enabled>0</enabled></fts>
 <preferences>
  <enableTrayIcon>0</enableTrayIcon>
  <checkForNewReleases>0</checkForNewReleases>
 </preferences>
</config>
CFG

DISPLAY_NO=$((90 + RANDOM % 400))
Xvfb ":$DISPLAY_NO" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
export DISPLAY=":$DISPLAY_NO"
sleep 1

# Each program is watched two ways: "window", the first change anywhere in
# its window (the field's echo of the key, as a rule), and "list", the first
# change where the answer is shown: QUILDO's result pane, GoldenDict's list of
# words under its field (a window of its own, so sampled on the root window;
# GoldenDict's window is placed at 0,0).
quildo_run() {
  local region="0 0 0 0"
  [ "$1" = list ] && region="5 83 278 100"
  # shellcheck disable=SC2086
  HOME="$WORK/q" XDG_CONFIG_HOME="$WORK/q/config" XDG_DATA_HOME="$WORK/q/data" XDG_RUNTIME_DIR="$WORK/q/run" \
    "$WORK/wwatch" 'QUILDO' "$KEYS" 300 100 63 $region -- "$BIN/quildo"
}
goldendict_run() {
  if [ "$1" = list ]; then
    HOME="$WORK/gd/home" XDG_RUNTIME_DIR="$WORK/gd/run" ROOTKEYS=1 \
      "$WORK/wwatch" 'GoldenDict' "$KEYS" 300 180 41 82 56 190 170 -- goldendict
  else
    HOME="$WORK/gd/home" XDG_RUNTIME_DIR="$WORK/gd/run" \
      "$WORK/wwatch" 'GoldenDict' "$KEYS" 300 180 41 0 0 0 0 -- goldendict
  fi
}
# GoldenDict indexes the files on its first start; every run is a later one.
goldendict_run window >/dev/null

# Median of the later keys' first_change_ms, the first key's, map_ms, VmRSS.
# A later key that changed nothing (-1: the list it answered was the one
# shown) is left out.
summary() {
  python3 -c '
import statistics, sys
keys, first, mapped, rss = [], None, None, None
for line in sys.stdin:
    f = line.split()
    if f[:1] == ["key"]:
        keys.append(float(f[3]))
    elif f[:1] == ["map_ms"]:
        mapped = f[1]
    elif f[:2] == ["mem", "VmRSS:"]:
        rss = f[2]
print(statistics.median([k for k in keys[1:] if k >= 0]), keys[0], mapped, rss)'
}

: >"$WORK/pairs.window"
: >"$WORK/pairs.list"
for run in $(seq 1 "$RUNS"); do
  for how in list window; do
    if ((run % 2)); then
      q=$(quildo_run "$how" | summary)
      g=$(goldendict_run "$how" | summary)
    else
      g=$(goldendict_run "$how" | summary)
      q=$(quildo_run "$how" | summary)
    fi
    echo "run $run $how: quildo later_ms first_ms map_ms rss_kB: $q; goldendict: $g"
    echo "$q $g" >>"$WORK/pairs.$how"
  done
done

for how in list window; do
  echo "== $how"
  python3 -c '
import statistics, sys
rows = [[float(x) for x in line.split()] for line in open(sys.argv[1])]
med = lambda f: statistics.median(f(r) for r in rows)
print("median quildo later key %.2f ms, first key %.2f ms, rss %d kB; goldendict later key %.2f ms, first key %.2f ms"
      % (med(lambda r: r[0]), med(lambda r: r[1]), med(lambda r: r[3]), med(lambda r: r[4]), med(lambda r: r[5])))
print("median of the paired ratios quildo/goldendict: later key %.2f, first key %.2f, map %.2f"
      % (med(lambda r: r[0] / r[4]), med(lambda r: r[1] / r[5]), med(lambda r: r[2] / r[6])))
' "$WORK/pairs.$how"
done
