#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries Kelmora's Windows installer under wine as a user would, in a wine
# prefix of its own that it removes afterwards: installs it silently, checks
# the installed files (the same bytes as in the zip), the Start menu shortcut
# and the Apps & features entry, starts the installed kelmora.exe on the
# offscreen platform and kelmora-convert.exe --version, uninstalls it and
# checks that nothing of it is left. Exits 1 with the reason on any failure.
# Usage: check-windows-install.sh MSI PACKAGE_FOLDER VERSION PRODUCT_VERSION
#   PACKAGE_FOLDER holds the files the installer should install; VERSION is
#   the programs' version, PRODUCT_VERSION the installer's (three numbers).
set -euo pipefail

msi=$(realpath "$1")
package_dir=$(realpath "$2")
version=$3
product_version=$4

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

check_dir=$(mktemp -d "${TMPDIR:-/tmp}/kelmora-msi-check.XXXXXX")
export HOME=$check_dir/home WINEPREFIX=$check_dir/prefix WINEDEBUG=-all
# No Mono or Gecko installer dialogs when the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$check_dir"
}
trap cleanup EXIT

fail() {
  echo "Installer check FAILED: $*" >&2
  exit 1
}

windows_path() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
expand() { "$wine" cmd /c echo "$1" 2>/dev/null | tr -d '\r'; }

# msiexec's log names what went wrong.
msiexec() {
  local log=$check_dir/msiexec-$1.log status=0
  "$wine" msiexec "/$1" "$(windows_path "$2")" /qn /l*v "$(windows_path "$log")" >/dev/null 2>&1 || status=$?
  "$wineserver" -w
  if ((status != 0)); then
    iconv -f UTF-16LE -t UTF-8 "$log" 2>/dev/null | grep -iE 'error|failed|return value 3' | head -n 20 >&2 || true
    fail "msiexec /$1 ended with status $status"
  fi
}

uninstall_entries() {
  local hive
  for hive in HKCU HKLM; do
    "$wine" reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null | tr -d '\r'
  done
}

installed_products() {
  "$wine" reg query 'HKCU\Software\Microsoft\Installer\Products' /s 2>/dev/null | tr -d '\r' |
    awk '/^HKEY/ { key = $0 } /ProductName.*REG_SZ.*Kelmora$/ { found[key] = 1 } { lines[key] = lines[key] $0 "\n" }
         END { for (key in found) printf "%s", lines[key] }'
}

echo "==> Installer check in a new wine prefix: $(basename "$msi")"
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

install_dir=$(unix_path "$(expand '%LOCALAPPDATA%')\\Programs\\Kelmora")
shortcut=$(unix_path "$(expand '%APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs\\Kelmora.lnk")
[[ -n $install_dir && -n $shortcut ]] || fail "wine did not name the user's folders"
# LocalAppData\Programs is removed with Kelmora only when Kelmora made it.
programs_dir_before=false
[[ -e $(dirname "$install_dir") ]] && programs_dir_before=true

msiexec i "$msi"

for file in "$package_dir"/*; do
  name=$(basename "$file")
  [[ -f $install_dir/$name ]] || fail "$name is not installed in $install_dir"
  cmp -s "$file" "$install_dir/$name" || fail "the installed $name differs from the zip's"
done
[[ $(ls "$install_dir" | wc -l) -eq $(ls "$package_dir" | wc -l) ]] ||
  fail "the install folder holds other files than the zip: $(ls "$install_dir" | tr '\n' ' ')"
echo "ok: the files installed in LocalAppData\\Programs\\Kelmora, the same as the zip's"

[[ -f $shortcut ]] || fail "no Start menu shortcut $shortcut"
strings -e l "$shortcut" | grep -qi 'kelmora\.exe' || strings "$shortcut" | grep -qi 'kelmora\.exe' ||
  fail "the Start menu shortcut does not lead to kelmora.exe"
echo "ok: Start menu shortcut Kelmora.lnk, to kelmora.exe"

entry=$(uninstall_entries | awk '/^HKEY/ { key = $0 } /DisplayName.*REG_SZ.*Kelmora$/ { print key }')
# Windows keeps a per-user product's entry among the user's, wine under
# HKLM whatever the product: both are looked at.
[[ $(printf '%s' "$entry" | grep -c .) -eq 1 ]] || fail "not one Apps & features entry named Kelmora: '$entry'"
details=$("$wine" reg query "$entry" 2>/dev/null | tr -d '\r')
grep -qE "DisplayVersion +REG_SZ +$product_version$" <<<"$details" ||
  fail "the Apps & features entry has not version $product_version"
grep -qE "Publisher +REG_SZ +Kelmora developers" <<<"$details" || fail "the Apps & features entry names no publisher"
grep -qiE "InstallLocation +REG_SZ +.*Programs\\\\Kelmora\\\\?$" <<<"$details" ||
  fail "the Apps & features entry names no install folder"
# Apps & features shows the icon that the installer keeps for the product.
product_icon=$(installed_products | sed -n 's/^ *ProductIcon *REG_SZ *//p')
[[ -n $product_icon && -f $(unix_path "$product_icon") ]] || fail "the installed product has no icon"
echo "ok: Apps & features entry with version $product_version, publisher, folder and icon"

# kelmora-convert answers at once; kelmora.exe has to be running after some
# seconds on the offscreen platform (wine hands on QT_ variables only as WINEQT_).
convert_version=$("$wine" "$install_dir/kelmora-convert.exe" --version 2>/dev/null | tr -d '\r')
[[ $convert_version == "kelmora-convert $version" ]] ||
  fail "the installed kelmora-convert.exe --version printed '$convert_version'"
echo "ok: the installed kelmora-convert.exe runs: $convert_version"
WINEQT_QPA_PLATFORM=offscreen WINEQT_FORCE_STDERR_LOGGING=1 \
  "$wine" "$install_dir/kelmora.exe" >"$check_dir/kelmora.log" 2>&1 &
kelmora_pid=$!
sleep 8
if ! kill -0 "$kelmora_pid" 2>/dev/null; then
  cat "$check_dir/kelmora.log" >&2
  fail "the installed kelmora.exe ended within 8 seconds of its start"
fi
"$wine" taskkill /f /im kelmora.exe >/dev/null 2>&1 || true
wait "$kelmora_pid" 2>/dev/null || true
echo "ok: the installed kelmora.exe starts and keeps running"
"$wineserver" -w

msiexec x "$msi"

[[ ! -e $install_dir ]] || fail "the uninstall left $install_dir: $(ls -A "$install_dir" | tr '\n' ' ')"
$programs_dir_before || [[ ! -e $(dirname "$install_dir") ]] ||
  fail "the uninstall left the folder $(dirname "$install_dir") that the install made"
[[ ! -e $shortcut ]] || fail "the uninstall left the Start menu shortcut"
! uninstall_entries | grep -q "Kelmora" || fail "the uninstall left an Apps & features entry"
[[ -z $(installed_products) ]] || fail "the uninstall left the product's registration"
[[ ! -e $(unix_path "$product_icon") ]] || fail "the uninstall left the product's icon"
! "$wine" reg query 'HKCU\Software\Kelmora' >/dev/null 2>&1 || fail "the uninstall left HKCU\\Software\\Kelmora"
echo "ok: the uninstall removed the files, the folder, the shortcut and the registry entries"
