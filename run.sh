#!/usr/bin/env bash
# Set up, build, tell the desktop about the program, and start it. Documents named on
# the command line are taken from the folder this is run in.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
(
  cd "$root"
  scripts/setup.sh
  scripts/build.sh build
  scripts/install-desktop.sh build/bin/quillreel
)
exec "$root/build/bin/quillreel" "$@"
