#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quillreel needs.
# Only missing packages are installed, so a second run takes seconds.
set -euo pipefail

packages=(
  # tools
  build-essential cmake ninja-build ccache pkg-config git
  # Qt 6
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # speech output (optional for the build) and an engine that works offline
  qt6-speech-dev qt6-speech-flite-plugin
  # FFmpeg libraries, and the ffmpeg program the benchmarks compare against
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
  # tests, and the X server that the window tests also run on
  libgtest-dev libgmock-dev xvfb xauth
  # fonts, so text renders the same on every machine
  fonts-dejavu-core fonts-dejavu-extra
  # the desktop entry and the project document type, installed for the user by run.sh
  desktop-file-utils xdg-utils shared-mime-info
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
