#!/bin/bash
# Drives the recorder under Xvfb with real keys, as a user would:
#   scripts/drive-recorder.sh [SCREENSHOT] [BUILD-DIR]
# Return starts a recording and Return again stores it; Space plays it (a stream appears on
# the null sink) and Space again stops it; the displays then show the channel and the
# message. Writes a screenshot (default build/screenshots/driven.png). Runs itself inside
# scripts/test-env.sh when no test display is set. Exits non-zero at the first step that fails.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
shot="${1:-$here/build/screenshots/driven.png}"
build="${2:-$here/build}"
if [ -z "${ZB_TEST_DISPLAY:-}" ]; then
    exec "$here/scripts/test-env.sh" "$0" "$shot" "$build"
fi
mkdir -p "$(dirname "$shot")" "$HOME/Documents" "$HOME/Desktop"
export DISPLAY="$ZB_TEST_DISPLAY"
trace="$HOME/trace.txt"
: > "$trace"
XDG_DOCUMENTS_DIR="$HOME/Documents" XDG_DESKTOP_DIR="$HOME/Desktop" QT_QPA_PLATFORM=xcb ZB_DIALOGS=auto \
    ZB_TRACE="$trace" "$build/bin/zembrolt" >"$HOME/zembrolt.log" 2>&1 &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT

fail() { echo "drive-recorder: $*" >&2; tail -n 20 "$trace" >&2; exit 1; }
# Waits up to $1 tenths of a second for the command that follows to succeed.
until_ok() {
    local n=$1; shift
    for _ in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
    return 1
}
traced() { grep -q "^$1	[0-9]*	$2" "$trace"; }
# The streams on the sinks: the sine, the keep-alive and whatever the program plays.
streams() { pactl list short sink-inputs | grep -c . || true; }
more_streams() { [ "$(streams)" -gt "$base" ]; }
no_more_streams() { [ "$(streams)" -le "$base" ]; }

until_ok 300 traced startup LaunchRecord || fail "the program did not start"
base=$(streams)
window=""
find_window() { window=$(xdotool search --onlyvisible --pid "$pid" --name Zembrolt 2>/dev/null | head -n1); [ -n "$window" ]; }
until_ok 100 find_window || fail "no recorder window"
# There is no window manager: the window is given the focus by hand.
focus_and() { xdotool windowfocus --sync "$window"; xdotool key "$1"; }

# Return: a recording starts; Return again: it stops and is stored (High).
focus_and Return
until_ok 50 traced sound High && fail "stored before it was stopped"
sleep 3
focus_and Return
until_ok 100 traced sound High || fail "Return did not store a recording"
ls "$HOME"/Documents/*/0011*.mov >/dev/null 2>&1 || ls -R "$HOME" | grep -q '^001[0-9]*_\.mov$' || fail "no message file"

# Space: it plays into the null sink; Space again: it stops.
# The confirmation sound's stream ends first.
until_ok 50 no_more_streams || fail "a stream stays on the sink"
focus_and space
until_ok 50 more_streams || fail "Space played nothing on the sink"
sleep 0.3
focus_and space
until_ok 10 no_more_streams || fail "Space did not stop the playback"

# The displays show the channel and the stored message.
until_ok 50 bash -c "grep -q \$'^displays\t[0-9]*\tChannel 1\tMessage 1' '$trace'" ||
    fail "the displays do not show channel 1, message 1"
sleep 0.3
import -window "$window" "$shot"
echo "$shot"
