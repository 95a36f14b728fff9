#!/usr/bin/env bash
# Installs what is missing, builds the standalone application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
bash scripts/build.sh build

app=build/Orbisk_artefacts/Release/Standalone/Orbisk

if [[ -z "${DISPLAY:-}" ]]; then
    echo "No DISPLAY set: starting a virtual one (:42); watch it with a VNC viewer or take screenshots with 'import -display :42 -window root shot.png'."
    Xvfb :42 -screen 0 1280x800x24 +extension GLX &
    export DISPLAY=:42
    sleep 1
fi

exec "$app"
