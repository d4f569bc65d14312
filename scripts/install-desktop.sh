#!/usr/bin/env bash
# Makes the user's desktop know Quillreel: its entry among the applications, its icon,
# and its project documents (*.qrl, application/x-quillreel), which then open in it.
# Everything goes into the user's own data folder; running it again changes nothing.
# Usage: scripts/install-desktop.sh PROGRAM
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:?usage: install-desktop.sh PROGRAM}")"
data="${XDG_DATA_HOME:-$HOME/.local/share}"

mkdir -p "$data/applications" "$data/mime/packages" \
  "$data/icons/hicolor/64x64/apps" "$data/icons/hicolor/256x256/apps"
install -m 644 "$root/resources/quillreel-mime.xml" "$data/mime/packages/quillreel.xml"
install -m 644 "$root/resources/imgGeneral/picAppIcon.png" "$data/icons/hicolor/64x64/apps/quillreel.png"
install -m 644 "$root/resources/quillreel-256.png" "$data/icons/hicolor/256x256/apps/quillreel.png"

# The entry starts the program built here. Its path is quoted as desktop entries ask:
# inside double quotes, ", `, $ and \ take a backslash; a literal % is doubled.
quoted="$program"
quoted="${quoted//\\/\\\\}"
quoted="${quoted//\"/\\\"}"
quoted="${quoted//\`/\\\`}"
quoted="${quoted//\$/\\\$}"
quoted="${quoted//%/%%}"
desktop-file-install --dir="$data/applications" \
  --set-key=Exec --set-value="\"$quoted\" %F" \
  --set-key=TryExec --set-value="$program" \
  "$root/resources/quillreel.desktop"

update-mime-database "$data/mime"
update-desktop-database "$data/applications"
xdg-mime default quillreel.desktop application/x-quillreel
