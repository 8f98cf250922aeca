#!/usr/bin/env bash
# What a user gets from an install or from the Debian package, checked as a
# user would: check_install.sh BUILD_DIR CHECK, CHECK one of
#   install  cmake --install into a temporary prefix; the installed
#            quildo-tool looks a word up in the installed samples; the
#            desktop entry, AppStream metadata and manual pages pass their
#            validators
#   package  cpack -G DEB; the package declares Qt 6 among its dependencies
#            and recommends the Qt 6 input-method module; unpacked with dpkg-deb -x, its quildo-tool looks a word up in its
#            samples
#   window   the installed quildo, its settings in a temporary
#            XDG_CONFIG_HOME naming the installed samples, starts on the
#            offscreen platform and opens them; under Xvfb its main window
#            shows and no start-up notice does
set -euo pipefail

build=$(cd "$1" && pwd)
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "check_install: $*" >&2; exit 1; }

install_into() {
  cmake --install "$build" --prefix "$1" >/dev/null
}

# quildo-tool lookup of "bank" in both samples, as the README shows it.
expect_lookup() {
  local tool=$1 samples=$2
  local out
  out=$("$tool" lookup -n 2 bank "$samples/english-japanese.dic" "$samples/english-japanese-extra.dic") ||
    fail "$tool lookup failed"
  [ "$out" = $'*bank 銀行\n*bank 土手、岸' ] || fail "$tool lookup printed: $out"
}

check_install() {
  local prefix=$work/prefix
  install_into "$prefix"
  for program in quildo quildo-tool ganvix12; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
    local page=$prefix/share/man/man1/$program.1.gz
    [ -s "$page" ] || fail "$page is missing"
    local warnings
    warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
  done
  # The pages are the programs' own --help.
  zcat "$prefix/share/man/man1/quildo-tool.1.gz" | grep -q 'lookup \[\\-n N\] \[\\-\\-json\]' ||
    fail "quildo-tool.1 lacks --json"
  [ -s "$prefix/share/doc/quildo/copyright" ] || fail "the copyright file is missing"
  zcat "$prefix/share/doc/quildo/changelog.gz" | head -1 | grep -q '^quildo (' || fail "the changelog is missing"
  expect_lookup "$prefix/bin/quildo-tool" "$prefix/share/quildo"
  desktop-file-validate "$prefix/share/applications/org.quildo.Quildo.desktop" || fail "desktop entry"
  desktop-file-validate "$prefix/share/applications/org.quildo.Ganvix12.desktop" || fail "configurator's desktop entry"
  appstreamcli validate --no-net "$prefix/share/metainfo/org.quildo.Quildo.metainfo.xml" >/dev/null ||
    fail "AppStream metadata"
  [ -s "$prefix/share/icons/hicolor/scalable/apps/org.quildo.Quildo.svg" ] || fail "SVG icon missing"
  local size
  for size in 64 128 256; do
    file "$prefix/share/icons/hicolor/${size}x${size}/apps/org.quildo.Quildo.png" |
      grep -q "PNG image data, $size x $size" || fail "${size}x${size} PNG icon missing"
  done
}

check_package() {
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
  local deb
  deb=$(ls "$work"/package/quildo_*.deb)
  dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || fail "the package does not depend on Qt 6 Widgets"
  dpkg-deb -f "$deb" Recommends | grep -q "fcitx5-frontend-qt6" ||
    fail "the package does not recommend the Qt 6 input-method module"
  # Debian's own checks of a package: no error may stand.
  if command -v lintian >/dev/null; then
    local errors
    errors=$(lintian --allow-root "$deb" 2>&1 | grep '^E:' || true)
    [ -z "$errors" ] || fail "lintian: $errors"
  fi
  dpkg-deb -x "$deb" "$work/root"
  expect_lookup "$work/root/usr/bin/quildo-tool" "$work/root/usr/share/quildo"
}

# Waits up to ten seconds until process $1 holds every file $2... open.
wait_until_open() {
  local pid=$1
  shift
  for _ in $(seq 100); do
    local open
    open=$(readlink /proc/"$pid"/fd/* 2>/dev/null || true)
    local all=yes
    for f in "$@"; do grep -qxF "$f" <<<"$open" || all=no; done
    [ $all = yes ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

check_window() {
  local prefix=$work/prefix
  install_into "$prefix"
  local samples=$prefix/share/quildo
  mkdir -p "$work/config/quildo"
  printf '5\r\n0\r\n0 0 0 0\r\n%s\r\n%s\r\n' "$samples/english-japanese.dic" "$samples/english-japanese-extra.dic" \
    >"$work/config/quildo/QUILDO.CFG"
  export XDG_CONFIG_HOME=$work/config

  QT_QPA_PLATFORM=offscreen "$prefix/bin/quildo" >"$work/offscreen.log" 2>&1 &
  local pid=$!
  wait_until_open "$pid" "$samples/english-japanese.dic" "$samples/english-japanese-extra.dic" ||
    { kill "$pid" 2>/dev/null || true; fail "quildo on offscreen did not open the installed samples"; }
  kill "$pid"
  wait "$pid" || true

  xvfb-run -a bash "$0" "$build" window-on-display "$prefix"
}

# Under Xvfb: the window that shows is the main window alone.
check_window_on_display() {
  local prefix=$1
  "$prefix/bin/quildo" >/dev/null 2>&1 &
  local pid=$!
  local shown=""
  for _ in $(seq 100); do
    shown=$(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null || true)
    [ -n "$shown" ] && break
    sleep 0.1
  done
  # A notice would follow the main window before the program waits for input.
  local waited=yes
  "$build/bin/wait-for-input" "$pid" || waited=no
  shown=$(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null || true)
  kill "$pid"
  wait "$pid" || true
  [ $waited = yes ] || fail "quildo under Xvfb never came to wait for input"
  [ "$shown" = "QUILDO 2.2" ] || fail "the windows shown are: ${shown:-none}"
}

case "$check" in
  install) check_install ;;
  package) check_package ;;
  window) check_window ;;
  window-on-display) check_window_on_display "$3" ;;
  *) fail "unknown check $check" ;;
esac
