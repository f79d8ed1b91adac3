#!/usr/bin/env bash
# Starts the environment the tests need (a throw-away home, a private PulseAudio server
# with a null sink and 440 Hz sine sources, a D-Bus session with an unlocked keyring,
# an Xvfb display), runs the given command inside it, and stops everything afterwards.
#   scripts/test-env.sh COMMAND [ARGS...]
set -euo pipefail

root=$(mktemp -d /tmp/zbenv-XXXXXX)
pids=()
cleanup() {
    set +e
    [ -n "${PULSE_SERVER:-}" ] && pactl exit >/dev/null 2>&1
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    [ -f "$root/pulse.pid" ] && kill "$(cat "$root/pulse.pid")" 2>/dev/null
    sleep 0.2
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    rm -rf "$root"
}
trap cleanup EXIT INT TERM

export HOME="$root/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$root/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset LC_ALL LC_MESSAGES LANGUAGE DISPLAY WAYLAND_DISPLAY
export LANG=C.UTF-8
export ZB_TEST_TMP="$root"

# PulseAudio: a null sink to play into, and sources to record from:
# - zb_sine, the default input: a 440 Hz tone played into a sink of its own, whose monitor
#   is offered as a real source (not a monitor); nothing else listens to it. Like a
#   microphone it posts one piece of sound per fragment, every 20 ms or each fragment
#   when its client asks for shorter ones, and hands each piece on as soon as it is made.
#   For that the tone is one steady stream (below), alone in a sink that never rewinds:
#   module-sine with a second stream in that sink makes it post some 600 small pieces a
#   second, and a sink that may rewind holds back a block of what its monitor's clients
#   are sent.
# - zb_sine_blocks, a source of another kind, that hands its samples over in two-second
#   blocks whatever its clients ask (module-sine-source).
# - zb_voice, a sink's monitor offered as a source as zb_sine is, silent unless a test
#   plays into its sink zb_voice_out.
# - zb_still, an input that gives no sample at all (suspended).
mkdir -p "$XDG_RUNTIME_DIR/pulse"
pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes --disallow-exit \
    --disallow-module-loading=no --log-target=file:"$root/pulse.log" \
    --load="module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse/native auth-anonymous=1" \
    --load="module-null-sink sink_name=zb_null" \
    --load="module-null-sink sink_name=zb_tone_out rate=44100 channels=1 norewinds=1" \
    --load="module-remap-source master=zb_tone_out.monitor source_name=zb_sine channels=1" \
    --load="module-sine-source source_name=zb_sine_blocks rate=44100 frequency=440" \
    --load="module-null-sink sink_name=zb_voice_out rate=44100 channels=1" \
    --load="module-remap-source master=zb_voice_out.monitor source_name=zb_voice channels=1" \
    --load="module-null-source source_name=zb_still rate=44100 channels=1" 2>>"$root/pulse.log" || true
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
if pactl info >/dev/null 2>&1; then
    cp "$XDG_RUNTIME_DIR/pulse/pid" "$root/pulse.pid" 2>/dev/null || true
    pactl set-default-sink zb_null
    pactl set-default-source zb_sine
    pactl suspend-source zb_still 1
    # zb_sine's tone at half of full scale, never ending: a stream that asks for 80 ms has
    # its sink run at 20 ms.
    ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i "sine=frequency=440:sample_rate=44100" \
        -af volume=4 -f s16le -ac 1 - 2>/dev/null |
        pacat -p --raw --latency-msec=80 --format=s16le --rate=44100 --channels=1 \
            --device=zb_tone_out --client-name=zb_tone >/dev/null 2>&1 &
    pids+=("$!")
    # An idle null sink renders two seconds ahead and sleeps, and notices a new stream only
    # then; a silent stream that never ends keeps it awake at a low latency, as a real
    # device is (the tone does so for its own sink). This plays into the sinks only: no
    # client but the one tested listens to an input.
    for sink in zb_null zb_voice_out; do
        pacat -p --raw --latency-msec=20 --format=s16le --rate=44100 --channels=1 \
            --device=$sink --client-name=zb_keepalive /dev/zero >/dev/null 2>&1 &
        pids+=("$!")
    done
    for _ in $(seq 40); do
        awake=$(pactl list sinks | sed -n 's/.*Latency: \([0-9]*\) usec.*/\1/p' | awk '$1 < 200000' | wc -l)
        [ "$awake" -ge 3 ] && break
        sleep 0.1
    done
else
    echo "test-env: PulseAudio did not start; tests that need sound will fail" >&2
    cat "$root/pulse.log" >&2 || true
    unset PULSE_SERVER
fi

# D-Bus session with gnome-keyring's secrets component, unlocked with a throw-away password.
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
eval "$(printf 'zembrolt-test' | gnome-keyring-daemon --unlock --daemonize --components=secrets 2>/dev/null | sed 's/^/export /')" || true
[ -n "${GNOME_KEYRING_PID:-}" ] && pids+=("$GNOME_KEYRING_PID")

# Xvfb for the tests that need a real X server; widget tests use the offscreen platform.
exec 3>"$root/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -auth /dev/null >"$root/xvfb.log" 2>&1 &
pids+=("$!")
for _ in $(seq 50); do [ -s "$root/display" ] && break; sleep 0.1; done
exec 3>&-
if [ -s "$root/display" ]; then
    export ZB_TEST_DISPLAY=":$(head -n1 "$root/display")"
else
    echo "test-env: Xvfb did not start; tests that need X will fail" >&2
fi

cat >"$root/offscreen.json" <<JSON
{ "synchronousWindowSystemEvents": false, "windowFrameMargins": false,
  "screens": [ { "name": "zb", "x": 0, "y": 0, "width": 1024, "height": 768,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
export QT_QPA_PLATFORM="offscreen:configfile=$root/offscreen.json"

"$@"
