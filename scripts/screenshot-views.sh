#!/bin/bash
# Screenshots of the recorder's texts for a person to look at, driven with real keys under Xvfb:
#   scripts/screenshot-views.sh [OUTPUT-FOLDER] [BUILD-DIR]
# For each of the four interfaces, with the channel and message number labels on and one
# message recorded: <ui>-empty, -message, -date (M), -slide (B) and -knobs (I).png. For
# English, French and German: palette-<lang>.png (Ctrl+D) and quickstart-<lang>.png
# (Ctrl+/). Default folder: build/screenshots/views. Runs itself inside scripts/test-env.sh
# when no test display is set.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/build/screenshots/views}"
build="${2:-$here/build}"
if [ -z "${ZB_TEST_DISPLAY:-}" ]; then
    exec "$here/scripts/test-env.sh" "$0" "$out" "$build"
fi
export DISPLAY="$ZB_TEST_DISPLAY"
mkdir -p "$out"

pid=""
window=""
# Starts the program in a fresh home with interface $1, number labels $2 (0/1), language $3.
start() {
    home="$(mktemp -d)"
    mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/Documents" "$home/Desktop"
    # The preferences line: interface, top, left; fields 8 and 22 the number labels.
    { printf '%s\t60\t40' "$1"
      for i in $(seq 4 55); do
          if [ "$i" = 8 ] || [ "$i" = 22 ]; then printf '\t%s' "$2"; else printf '\t'; fi
      done
      printf '\n'; } > "$home/.config/ZB Prefs"
    trace="$home/trace.txt"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
    XDG_DOCUMENTS_DIR="$home/Documents" XDG_DESKTOP_DIR="$home/Desktop" LANG="$3" LANGUAGE="${3%%.*}" \
    QT_QPA_PLATFORM=xcb ZB_DIALOGS=auto ZB_TRACE="$trace" "$build/bin/zembrolt" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do
        grep -q $'\tLaunchRecord' "$trace" 2>/dev/null && break
        sleep 0.1
    done
    sleep 0.5
    window=$(xdotool search --onlyvisible --pid "$pid" --name Zembrolt | head -n1)
}
stop() {
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$home"
}
# There is no window manager: the recorder is given the focus by hand.
key() { xdotool windowfocus --sync "$window"; xdotool key "$1"; sleep 0.5; }
record() { key Return; sleep 1.5; key Return; sleep 1; }
# The recorder stands at 40,60; the largest interface is 376 x 324.
shot() { import -window root -crop 380x330+40+60 +repage "$out/$1.png"; echo "$out/$1.png"; }

for ui in "Rodaz" "ZA2" "Plix" "R Avazevazo"; do
    start "$ui" 1 C.UTF-8
    shot "$ui-empty"
    record
    shot "$ui-message"
    key m; shot "$ui-date"; key m
    key b; sleep 0.3; shot "$ui-slide"; key b
    key i; shot "$ui-knobs"; key i
    stop
done

for lang in en_US.UTF-8 fr_FR.UTF-8 de_DE.UTF-8; do
    l=${lang:0:2}
    start ZA2 0 "$lang"
    record
    key ctrl+d; sleep 0.5
    import -window root "$out/palette-$l.png"; echo "$out/palette-$l.png"
    stop
    start ZA2 0 "$lang"
    key ctrl+slash; sleep 0.5
    import -window root "$out/quickstart-$l.png"; echo "$out/quickstart-$l.png"
    stop
done
