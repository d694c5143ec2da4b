#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries kelmora.exe from the zip as a user would, under wine in a real X
# session (Xvfb with openbox), in a wine prefix of its own that it removes
# afterwards: puts two vertex lines of LIST output on the clipboard, clicks
# the import button and the clipboard export button, and checks that the
# clipboard then holds the MapCad list without its header. Leaves a
# screenshot of the window beside the zip. Exits 1 with the reason on any failure.
# Usage: check-windows-clipboard.sh ZIP
set -euo pipefail

zip=$(realpath "$1")
screenshot=${zip%.zip}-clipboard-check.png

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

check_dir=$(mktemp -d "${TMPDIR:-/tmp}/kelmora-clipboard-check.XXXXXX")
export HOME=$check_dir/home WINEPREFIX=$check_dir/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
mkdir -p "$HOME"
x_server="" window_manager="" kelmora_pid=""
cleanup() {
  [[ -n $kelmora_pid ]] && kill "$kelmora_pid" 2>/dev/null
  "$wineserver" -k >/dev/null 2>&1 || true
  [[ -n $window_manager ]] && kill "$window_manager" 2>/dev/null
  [[ -n $x_server ]] && kill "$x_server" 2>/dev/null
  rm -rf "$check_dir"
}
trap cleanup EXIT

fail() {
  echo "Clipboard check FAILED: $*" >&2
  exit 1
}

# Waits up to `seconds` for the command to succeed.
wait_for() {
  local seconds=$1
  shift
  for ((tenth = 0; tenth < seconds * 10; ++tenth)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

echo "==> Clipboard check of kelmora.exe from $(basename "$zip") under wine in an X session"
for display_number in $(seq 90 110); do
  [[ -e /tmp/.X11-unix/X$display_number ]] || break
done
export DISPLAY=:$display_number
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
x_server=$!
wait_for 10 xdpyinfo || fail "Xvfb did not start on $DISPLAY"
openbox >/dev/null 2>&1 &
window_manager=$!

unzip -q "$zip" -d "$check_dir/unpacked"
program=$(find "$check_dir/unpacked" -name kelmora.exe | head -n 1)
[[ -n $program ]] || fail "no kelmora.exe in the zip"
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

"$wine" "$program" >"$check_dir/kelmora.log" 2>&1 &
kelmora_pid=$!
find_window() { xdotool search --onlyvisible --name '^Kelmora v ' | head -n 1 | grep .; }
wait_for 60 find_window || { cat "$check_dir/kelmora.log" >&2; fail "no Kelmora window within a minute"; }
window=$(find_window)
sleep 2

source_text=$'          в точке  X=2252858.7749  Y=580841.6513  Z=   0.0000\r\n          в точке  X=2252860.1000  Y=580850.2000  Z=   0.0000\r\n'
# The list ends its lines with CR LF on the Windows clipboard; wine hands text
# on to X programs with X's LF.
expected=$'  580841.651  2252858.775\n  580850.2  2252860.1\n'
printf '%s' "$source_text" | xclip -selection clipboard -in
# The clipboard's owner is xclip until wine takes it over; let wine see it.
sleep 1

# The window's fixed layout: the import button at (16, 296), the clipboard
# export button at (176, 296), each 150 by 25.
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 2
}
click 91 308
click 251 308

clipboard=$(xclip -selection clipboard -out -target UTF8_STRING 2>/dev/null; printf x)
clipboard=${clipboard%x}
import -window root "$screenshot"
if [[ $clipboard != "$expected" ]]; then
  printf 'The clipboard holds:\n%s\n' "$(printf '%s' "$clipboard" | od -c | head -n 10)" >&2
  fail "the clipboard does not hold the MapCad list of the two vertex lines (screenshot: $screenshot)"
fi
echo "ok: kelmora.exe from the zip imported the clipboard and put the MapCad list on it (screenshot: $screenshot)"
