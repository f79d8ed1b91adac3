#!/bin/bash
# Takes a screenshot of the recorder in each of its four interfaces under Xvfb:
#   scripts/screenshot-interfaces.sh [OUTPUT-FOLDER] [BUILD-DIR]
# Writes <folder>/Rodaz.png, ZA2.png, Plix.png and "R Avazevazo.png" (default folder:
# build/screenshots). Runs itself inside scripts/test-env.sh when no test display is set.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/build/screenshots}"
build="${2:-$here/build}"
if [ -z "${ZB_TEST_DISPLAY:-}" ]; then
    exec "$here/scripts/test-env.sh" "$0" "$out" "$build"
fi
mkdir -p "$out"
for ui in "Rodaz" "ZA2" "Plix" "R Avazevazo"; do
    home="$(mktemp -d)"
    mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/Documents" "$home/Desktop"
    # The preferences line: the interface, the window's top and left, the rest left to defaults.
    { printf '%s\t60\t40' "$ui"; for _ in $(seq 4 55); do printf '\t'; done; printf '\n'; } > "$home/.config/ZB Prefs"
    trace="$home/trace.txt"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
    XDG_DOCUMENTS_DIR="$home/Documents" XDG_DESKTOP_DIR="$home/Desktop" \
    DISPLAY="$ZB_TEST_DISPLAY" QT_QPA_PLATFORM=xcb ZB_DIALOGS=auto ZB_TRACE="$trace" \
        "$build/bin/zembrolt" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do
        grep -q $'\tLaunchRecord' "$trace" 2>/dev/null && break
        sleep 0.1
    done
    sleep 0.5
    DISPLAY="$ZB_TEST_DISPLAY" import -window root -crop 480x400+0+0 "$out/$ui.png"
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$home"
    echo "$out/$ui.png"
done
