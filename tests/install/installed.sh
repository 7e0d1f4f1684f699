#!/usr/bin/env bash
# The installed application, as a desktop sees it: `cmake --install` into a
# scratch prefix; the menu entry and the AppStream file validate; the icons
# are there; started by the entry's Exec line (the prefix's bin on PATH) it
# finds its bundle beside itself and shows its home screen, keeps its lock
# in the user's config folder, hands a second start over to itself, and a
# start after it was killed takes over what it left.
#   installed.sh BUILD_DIR APP_ID     (needs a display: run under xvfb-run)
set -euo pipefail
build=$1
app_id=$2

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]+"${pids[@]}"}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
[ -f "$desktop" ] || fail "no desktop entry at $desktop"
[ -f "$metainfo" ] || fail "no metainfo at $metainfo"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $desktop"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli refused $metainfo"
for size in 16 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || fail "no ${size} px icon"
done
if [ -x "$prefix/bin/tarvela-studio" ]; then
  studio_entry=$prefix/share/applications/example.tarvela.TarvelaStudio.desktop
  [ -f "$studio_entry" ] || fail "Studio is installed without its menu entry"
  desktop-file-validate "$studio_entry" || fail "desktop-file-validate refused $studio_entry"
  "$prefix/bin/tarvela-studio" --help >/dev/null || fail "the installed Studio does not start"
fi
[ -f "$prefix/share/tarvela/assets/catalog.json" ] || fail "no bundle under share/tarvela"
[ -d "$prefix/share/tarvela/fonts" ] || fail "no fonts under share/tarvela"
[ ! -e "$prefix/bin/assets" ] || fail "the bundle must not sit beside the installed program"
[ -x "$prefix/libexec/tarvela/tarvela-mediacheck" ] || fail "no media check helper under libexec/tarvela"
[ ! -e "$prefix/bin/tarvela-mediacheck" ] || fail "the media check helper must not be on PATH"

# A learner of our own, with nothing of the build tree in reach.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_CACHE_HOME=$scratch/home/.cache
export XDG_RUNTIME_DIR=$scratch/run TARVELA_TRACE_FIRST_FRAME=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"
cd "$scratch"

start() { # log file; runs the Exec line in the background
  PATH="$prefix/bin:$PATH" $exec_line 2>"$1" >/dev/null &
  pids+=($!)
}
wait_for_home() { # log file, pid
  for _ in $(seq 1 1200); do
    grep -q '^tarvela-first-frame' "$1" && return 0
    kill -0 "$2" 2>/dev/null || { cat "$1" >&2; fail "the application ended before its home screen"; }
    sleep 0.1
  done
  cat "$1" >&2
  fail "no home screen within two minutes"
}

start first.log
first=${pids[-1]}
wait_for_home first.log "$first"
grep -q "cannot start" first.log && { cat first.log >&2; fail "the application complained"; }
[ -e "$XDG_CONFIG_HOME/Tarvela/Tarvela.ini.running" ] || fail "no lock in the user's config folder"
# The installed program found its helper: libmpv is not in its own process.
! grep -q '/libmpv\.so' "/proc/$first/maps" || fail "the installed program loaded libmpv itself: no helper found"

# A second start hands over and leaves; the first goes on.
start second.log
second=${pids[-1]}
for _ in $(seq 1 300); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && fail "the second start is still running"
wait "$second" || fail "the second start ended with $?"
grep -q '^tarvela-first-frame' second.log && fail "the second start showed a window of its own"
kill -0 "$first" 2>/dev/null || fail "the first one ended"

# Killed, it leaves its lock and socket; the next start takes them over.
kill -9 "$first"
wait "$first" 2>/dev/null || true
start third.log
third=${pids[-1]}
wait_for_home third.log "$third"
echo "PASS: installed under $prefix, started from its menu entry, one instance"
